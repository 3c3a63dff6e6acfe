#include "platform/mouse_pointer.h"

namespace {

constexpr Qt::CursorShape k_pointer_shapes[] = {
    Qt::ArrowCursor,     // 0 default
    Qt::ArrowCursor,     // 1 arrow
    Qt::CrossCursor,     // 2 cross
    Qt::IBeamCursor,     // 3 I-beam
    Qt::ArrowCursor,     // 4 icon
    Qt::SizeAllCursor,   // 5 size
    Qt::SizeBDiagCursor, // 6 size north-east and south-west
    Qt::SizeVerCursor,   // 7 size north and south
    Qt::SizeFDiagCursor, // 8 size north-west and south-east
    Qt::SizeHorCursor,   // 9 size west and east
    Qt::UpArrowCursor,   // 10 up arrow
    Qt::WaitCursor,      // 11 hourglass
    Qt::ForbiddenCursor, // 12 no drop
    Qt::BusyCursor,      // 13 arrow and hourglass
    Qt::WhatsThisCursor, // 14 arrow and question mark
    Qt::SizeAllCursor,   // 15 size all
};

} // namespace

QCursor cursorForPointer(int pointer, const QCursor &custom, bool *is_default)
{
    *is_default = false;
    if (pointer == 99)
        return custom;
    if (pointer <= 0 || pointer >= int(std::size(k_pointer_shapes))) {
        *is_default = true;
        return QCursor();
    }
    return QCursor(k_pointer_shapes[pointer]);
}
