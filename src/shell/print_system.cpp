#include "shell/print_system.h"

#include "platform/page_target.h"
#include "platform/printer_width.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "platform/values.h"
#include "store/state/print_state.h"
#include "store/state/report_state.h"
#include "store/state/stand_ins.h"

namespace {

constexpr int k_no_printer_paper = 11520;

bool stand_in()
{
    return bool(G_Stand_Ins.printer_names);
}

// The printer reports would use now, and the paper it would print on.
QString chosen_printer()
{
    // A report printer that has been set up wins over the settings.
    if (G_Printer && !G_Printer->Printer_Name().isEmpty())
        return G_Printer->Printer_Name();
    const QString wanted = settings::value(QStringLiteral("Printer"), QStringLiteral("Printer"),
                                           Default_Printer_Name());
    // A saved printer that is no longer installed gives way to the default. That may be an empty
    // name, for which Printer_Facts_Of has no facts, and the width then comes from
    // k_no_printer_paper.
    return Installed_Printers().contains(wanted) ? wanted : Default_Printer_Name();
}

int chosen_paper_code()
{
    if (G_Printer && !G_Printer->Printer_Name().isEmpty())
        return G_Printer->Paper();
    bool ok = false;
    const double v =
        settings::value(QStringLiteral("Printer"), QStringLiteral("PaperS"), QStringLiteral("9"))
            .trimmed()
            .toDouble(&ok);
    // Text that is no number, or a value outside the range, gives paper code 9, the same as a
    // missing setting.
    return ok && v > 0 && v < 32768 ? Round_Even_Int(v) : 9;
}

int paper_width_twips(const QString &printer, int code)
{
    const std::optional<Printer_Facts> facts = Printer_Facts_Of(printer);
    if (!facts)
        return k_no_printer_paper;
    // This overload of id() takes a Windows paper number, the form in which the code is kept.
    QPageSize paper(QPageSize::id(code));
    // A paper the printer does not offer leaves the printer's own.
    if (!paper.isValid() || !facts->Takes_Paper(paper))
        paper = facts->default_paper;
    // A point is 20 twips.
    const double points = paper.size(QPageSize::Point).width();
    // US Letter, for example, is 612 points wide: 612 * 20 = 12240 twips. A paper without a width
    // counts as having no printer.
    return points > 0 ? int(points * 20) : k_no_printer_paper;
}

} // namespace

void Refresh_Print_System()
{
    G_Print_Answers.Forget();
}

QStringList Installed_Printers()
{
    if (stand_in())
        return G_Stand_Ins.printer_names();
    return G_Print_Answers.Printers();
}

QString Default_Printer_Name()
{
    if (stand_in())
        return G_Stand_Ins.default_printer;
    return G_Print_Answers.Default_Printer();
}

std::optional<Printer_Facts> Printer_Facts_Of(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    if (stand_in()) {
        if (!G_Stand_Ins.printer_names().contains(name))
            return std::nullopt;
        if (G_Stand_Ins.printer_facts) {
            Printer_Facts facts = G_Stand_Ins.printer_facts(name);
            facts.name = name;
            facts.real = false; // a stand-in never reaches a print queue
            return facts;
        }
        Printer_Facts facts;
        facts.name = name;
        return facts;
    }
    // Returns a copy, so the caller's facts do not hang on the kept answers, which
    // Refresh_Print_System() forgets.
    if (const Printer_Facts *facts = G_Print_Answers.Facts(name))
        return *facts;
    return std::nullopt;
}

void Choose_Printer(Page_Target &target, const QString &name, const QString &pdf_file)
{
    const std::optional<Printer_Facts> facts = Printer_Facts_Of(name);
    target.Set_Printer(facts ? *facts : Printer_Facts{}, pdf_file);
}

bool Print_System_Stopped()
{
    return !stand_in() && Print_System_Installed() && !Print_System_Answers();
}

void Choose_Missing_Printer(Page_Target &target, const QString &name)
{
    Printer_Facts facts;
    facts.name = name;
    facts.real = !stand_in();
    facts.installed = false;
    facts.refusal = Print_System_Stopped()
                        ? QStringLiteral("The print system is not running.")
                        : QStringLiteral("No printer of that name is installed.");
    target.Set_Printer(facts, QString());
}

int Printer_Width(RichTextBox *box)
{
    const QString printer = chosen_printer();
    const int paper = chosen_paper_code();
    Printer_Width_Memo &memo = G_Printer_Width;
    // A width of 0 marks a memo not yet filled. Otherwise the paper is measured again only when
    // the printer's name or the paper code differs from the remembered one.
    if (memo.width == 0 || memo.printer != printer || memo.paper != paper)
        memo = {printer, paper, Printer_Line_Width(paper_width_twips(printer, paper))};
    // Done on every call, even when the width came from the memo, because each box needs its own
    // margin set.
    if (box)
        box->setRightMargin(memo.width);
    return memo.width;
}
