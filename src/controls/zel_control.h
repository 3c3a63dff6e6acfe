#pragma once

#include "controls/property_bag.h"

#include <QColor>
#include <QWidget>

// The common ground of the system's own controls: each keeps its design in
// the host's property bag (read in a fixed order with fixed defaults, written
// back leaving out defaults), tells when a persisted value changed, and is
// known by a class name "Tavro5.<control>" so forms can list their controls
// as data and create them by name.
class Zel_Control : public QWidget {
    Q_OBJECT

public:
    explicit Zel_Control(QWidget *parent = nullptr);

    // The stored design, as the host form loads and saves it.
    virtual void Read_Properties(const Property_Bag &bag) = 0;
    virtual void Write_Properties(Property_Bag &bag) const = 0;
    virtual QString Class_Name() const = 0;

    // The host's font (its parent's), the default of every "Font" key.
    QFont Ambient_Font() const;

Q_SIGNALS:
    // A persisted value changed, named by its key, so a designer saves it.
    void PropertyChanged(const QString &key);

protected:
    void Mark_Changed(const QString &key) { Q_EMIT PropertyChanged(key); }
};

// Creates a control by its class name (any case), e.g. "Tavro5.ZelButton",
// and loads bag into it as its stored design; nullptr for an unknown name.
Zel_Control *Create_Zel_Control(const QString &class_name, QWidget *parent,
                                const Property_Bag &bag = {});

// A colour as the system writes it: &HBBGGRR, red in the low byte; values
// &H8000000n name the system colours (n as the system numbers them).
QColor Ole_Colour(quint32 value);
constexpr quint32 k_light_grey = 0xC0C0C0;
constexpr quint32 k_window_text = 0x80000008;
constexpr quint32 k_window_colour = 0x80000005;

// Mouse buttons and modifier keys in the system's numbering: buttons 1 left,
// 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
int Button_Code(Qt::MouseButtons buttons);
int Shift_Code(Qt::KeyboardModifiers modifiers);

// A pixmap that can travel in a property bag.
inline QVariant Picture_Value(const QPixmap &picture)
{
    return picture.isNull() ? QVariant() : QVariant(picture);
}

// True when w is one of the parts a control is made of (the arrow buttons of
// a slider, the scroll bar of a list) rather than a control the form placed:
// form-wide passes such as the dressing leave those to their owner.
bool Inside_Zel_Control(const QWidget *w, const QWidget *form);
