// Replace All in the rich-text editor over a long text: 10,000 matches in
// about a million characters, found in the text once and replaced as one edit.

#include "details/editor.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "store/state/details_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"

#include <QTemporaryDir>

#include <memory>

#include "widget_bench_main.h"

namespace {

constexpr int k_matches = 10000;

void BM_Replace_All_10000(benchmark::State &state)
{
    QTemporaryDir dir;
    Reset_Globals();
    Msg_Script::Reset();
    G_Data_Dir = dir.path() + QStringLiteral("/");
    G_Stand_Ins.online = [] { return false; };
    G_Kind = QStringLiteral("S");
    G_Edit_Text = QStringLiteral("{\\rtf1\\ansi x\\par}");
    QString text;
    const QString filler(96, QLatin1Char('x'));
    for (int i = 0; i < k_matches; ++i)
        text += filler + QStringLiteral(" cat\n");

    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<Editor>();
        editor->Form_Load();
        editor->Text1()->setPlainText(text);
        editor->Text1()->setSelStart(0);
        // The text to replace and the replacing text, as typed into the boxes.
        Msg_Script::Queue({QStringLiteral("cat"), QStringLiteral("dog")});
        state.ResumeTiming();

        editor->mnu_Replace_Click();

        state.PauseTiming();
        const QString after = editor->Text1()->toPlainText();
        if (after.count(QStringLiteral("dog")) != k_matches ||
            after.contains(QStringLiteral("cat"))) {
            state.SkipWithError("Replace All left matches or replaced too many");
            break;
        }
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["matches"] = k_matches;
    state.counters["characters"] = double(text.size());
}
BENCHMARK(BM_Replace_All_10000)->Unit(benchmark::kMillisecond);

} // namespace

TAVRO_WIDGET_BENCH_MAIN()
