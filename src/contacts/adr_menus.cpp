// The contacts book's menus: dialling, e-mail, web and other programs, the
// lists and find order, and the contact's picture.

#include "contacts/adr.h"

#include "controls/zel_button.h"
#include "controls/zel_zoom.h"
#include "dressing/dialog.h"
#include "dressing/messages.h"
#include "platform/busy_pointer.h"
#include "platform/launcher.h"
#include "platform/modem.h"
#include "platform/settings.h"
#include "platform/values.h"
#include "shell/drawing_program.h"
#include "shell/online.h"
#include "shell/report_requests.h"
#include "store/contact_lists.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// Every settings read and write in these menus uses this one group: the modem port, the e-mail
// program, the browser, the other program with its display name, and the find order.
const QString k_init = QStringLiteral("init");

bool is_blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The digits and the dialling signs a modem or a dialler takes: the pause
// ",", "W" wait, "P" pulse, "T" tone, "*", "#", "+", with blanks, dashes and
// brackets between. Anything else could carry a command of its own.
bool dialable(const QString &number)
{
    // The pattern must cover the whole text, and the "+" after the class asks for at least one
    // character, so empty text fails. "9,555-01" passes; "555;1" fails because ";" is not in the
    // class. A text of blanks alone would match, which is why m_Call_Click tests is_blank first.
    static const QRegularExpression re(QStringLiteral(R"(^[0-9*#+,WwPpTt \-()]+$)"));
    return re.match(number).hasMatch();
}

// The boxes that get the focus back after dialling. Boxes 22 and 23 can be dialled too, as
// m_Call_Click allows them by number, but the focus is not returned to them.
bool focus_returns(int box)
{
    return box == 8 || box == 9 || box == 18;
}

} // namespace

// Reads G_Handovers once, as the menus are connected, so a routine has to be registered before
// this runs for its entry to be enabled. It must run only once for a book: a second pass would
// connect each entry again and one click would run its routine twice.
void ADR::connect_menus()
{
    // Enables the named entry and ties it to its routine; an entry whose condition fails is left
    // as build_menus made it. The action is used without a null test, so the name must be one
    // Menu_Item knows.
    const auto on = [this](const char *name, auto slot) {
        QAction *action = Menu_Item(QLatin1String(name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    const Handovers &h = G_Handovers;
    // Without a preview routine no report kind counts as drawable. With one but no preview_draws
    // to ask, every kind does.
    const auto draws = [&h](const char *kind) {
        return h.preview && (!h.preview_draws || h.preview_draws(QLatin1String(kind)));
    };

    // Lists.
    if (draws("Short_ADR"))
        on("mnu_ListAll", [this] { mnu_ListAll_Click(); });
    if (draws("Long_ADR"))
        on("mnu_LongList", [this] { mnu_LongList_Click(); });
    if (draws("Review"))
        on("mnu_Review", [this] { mnu_Review_Click(); });
    if (draws("Individual")) {
        on("mnu_PersNo", [this] { Personal_Report_Click(false); });
        on("mnu_persW", [this] { Personal_Report_Click(true); });
    }
    on("mnu_SortFirst", [this] { Find_Order_Click(1); });
    on("mnu_SortSur", [this] { Find_Order_Click(2); });
    on("mnu_SortOrg", [this] { Find_Order_Click(3); });

    // Communicate; "Call" is settled by the load.
    on("mnu_SetEmail", [this] { mnu_SetEmail_Click(); });
    on("mnu_SetInternet", [this] { mnu_SetInternet_Click(); });
    on("mnu_SetUpOtherComm", [this] { mnu_SetUpOtherComm_Click(); });
    on("m_Call", [this] { m_Call_Click(); });
    // The helper above has just enabled the entry, so it is switched off again after connecting.
    // Swapping the two lines would leave "Call" enabled before the load has settled it.
    Menu_Item(QStringLiteral("m_Call"))->setEnabled(false);
    on("m_email", [this] { m_email_Click(); });
    on("mnu_ReadEmail", [this] { mnu_ReadEmail_Click(); });
    on("mnu_internet", [this] { mnu_internet_Click(); });
    on("MNU_OtherComm", [this] { MNU_OtherComm_Click(); });
    on("mnu_Bugs", [this] { mnu_Bugs_Click(); });

    // Pictures, as far as their routines are registered.
    const auto &pics = h.record_pictures;
    if (pics.add && h.picture_chooser)
        on("mnu_addpic", [this] { mnu_addpic_Click(); });
    if (pics.scan && h.scan_form)
        on("mnu_sc_click", [this] { mnu_sc_click_Click(); });
    // Deleting and editing need no registered picture routine, so these entries are connected
    // without a condition; the routines themselves check that the contact has a picture.
    on("mnu_delpic", [this] { mnu_delpic_Click(); });
    if (pics.camera_copy && h.picture_chooser)
        on("mnu_ICamera", [this] { mnu_ICamera_Click(); });
    on("mnu_Edit", [this] { mnu_Edit_Click(); });
    if (pics.refresh)
        on("mnu_refresh", [this] { mnu_refresh_Click(); });
    if (h.photo_print)
        on("mnu_PicPrint", [this] { mnu_PicPrint_Click(); });

    if (!h.record_picker)
        dmbx1_[Btn_Find]->Set_Disabled(true);
}

// Dialling

void ADR::m_Call_Click()
{
    // The pauses let events run; a second call meanwhile is refused.
    if (calling_)
        return;
    // This test comes before the box is read because text1_.value gives a null pointer for an
    // index it does not hold. Only boxes 8, 9, 18, 22 and 23 get past it.
    if (!focus_returns(focus_box_) && focus_box_ != 22 && focus_box_ != 23) {
        Show_Msg(this,
                 QStringLiteral("Please Select Click on the Home or Work or Mobile Field , to "
                                "dial that Phone No"),
                 1, 2);
        return;
    }
    const QString number = text1_.value(focus_box_)->text();
    if (is_blank(number)) {
        Show_Msg(this, QStringLiteral("Please Enter a Phone No"), 1, 2);
        return;
    }
    if (!dialable(number)) {
        Show_Msg(this, QStringLiteral("Error dialing number : The phone number is not valid."), 1,
                 1);
        return;
    }
    // Set only after the last early return, so no refused number can leave the flag on and block
    // later calls.
    calling_ = true;
    if (G_Com_Port >= 1)
        modem_path(number);
    else
        DialNumber(number);
    calling_ = false;
}

// Returns false only when the user gives up on the port and DialNumber takes over; a modem session
// returns true even if the user cancelled the dialling. The number must already have passed
// dialable, as it is not tested again before it goes into the modem command.
bool ADR::modem_path(const QString &number)
{
    // Tries the port, and after a failure asks for another, until one opens or the answer is
    // blank.
    for (;;) {
        modem_->Open(G_Com_Port);
        modem_->Pause();
        if (modem_->Is_Open())
            break;
        Input_Msg(this,
                  QStringLiteral("Port not available\rplease input another port\ror press enter "
                                 "to abort"),
                  QString());
        if (is_blank(G_Answer)) {
            DialNumber(number);
            return false;
        }
        bool ok = false;
        const double port = G_Answer.trimmed().toDouble(&ok);
        // The limits keep the rounded port within a signed 16-bit number: 32767.4 is taken and
        // becomes 32767, 32767.5 is refused. An answer that is no number, or out of range, leaves
        // G_Com_Port unchanged and the loop tries the same port again.
        if (ok && port > -32768.5 && port < 32767.5)
            G_Com_Port = Round_Even_Int(port);
        Settings_Saved(
            this, settings::setValue(k_init, QStringLiteral("com"), QString::number(G_Com_Port)));
    }

    const QString surname = text1_.value(1)->text();
    const QString first = text1_.value(2)->text();
    const QString organisation = text1_.value(3)->text();
    QString message =
        QStringLiteral("Dialing ") + surname + QLatin1Char(' ') + first + QStringLiteral("\r\n");
    if (!is_blank(organisation))
        message += QStringLiteral("at ") + organisation + QStringLiteral("\r\n");
    message += QStringLiteral("on ") + number + QStringLiteral("....");
    // G_Answer is shared by the message boxes, so it is emptied first; a "2" left from an earlier
    // question would otherwise cancel this call.
    G_Answer.clear();
    Show_MsgL(this, message, 2, 2);
    if (G_Answer != QLatin1String("2")) {
        modem_->Clear_Input();
        // The reset goes first because it would undo settings sent before it. S7 then sets how
        // many seconds the modem waits for a carrier.
        modem_->Send(QByteArrayLiteral("AT Z;\r"));
        modem_->Send(QByteArrayLiteral("AT X4 V1 E1 S7=60;\r"));
        // The closing ";" returns the modem to command mode after dialling, so it can still take
        // the ATH below. dialable admits only ASCII characters, so toLatin1 loses nothing.
        modem_->Send("ATDT" + number.toLatin1() + ";\r");
        Show_MsgL(this, QStringLiteral("Please pick up the phone now\r\nTHEN Press OK "), 3, 1);
    }
    // Reached after a cancel as well as after a call. Once the user has lifted the handset the
    // modem can hang up without ending the call, and the port is then given back.
    modem_->Send(QByteArrayLiteral("ATH\r"), false);
    modem_->Close();
    if (focus_returns(focus_box_))
        text1_.value(focus_box_)->setFocus();
    return true;
}

// Hands the number to the system's telephone program. It serves both as the way without a modem
// port and as the fallback from modem_path, and it can be called directly, so it tests dialable
// itself.
void ADR::DialNumber(const QString &number)
{
    G_Answer.clear();
    Show_MsgL(this,
              QStringLiteral("Dialling ") + number + QStringLiteral("\r\n") +
                  text1_.value(1)->text() + QLatin1Char(' ') + text1_.value(2)->text() +
                  QStringLiteral("\r\nplease pick up the Telephone now"),
              2, 2);
    if (G_Answer != QLatin1String("2")) {
        if (!dialable(number)) {
            Show_MsgL(this, QStringLiteral("Error dialing number : The phone number is not valid."),
                      1, 1);
        } else {
            QUrl url;
            url.setScheme(QStringLiteral("tel"));
            // Only blanks are taken out: "020 (7946)" becomes "020(7946)". As the number is set as
            // a path, a "#" in it stays part of the number and does not start a fragment.
            url.setPath(QString(number).remove(QLatin1Char(' ')));
            if (!launch(Url_Request(url), nullptr))
                Show_MsgL(this,
                          QStringLiteral("Error dialing number : No telephone dialing application "
                                         "is running and none could be started."),
                          0, 5);
        }
    }
    if (focus_returns(focus_box_))
        text1_.value(focus_box_)->setFocus();
}

// Called after the mail and web launches so that the book does not go on holding the serial port.
// It does nothing when the port is already closed.
void ADR::close_port()
{
    if (modem_->Is_Open())
        modem_->Close();
}

// E-mail, web and other programs

bool ADR::launch(const Launch_Request &request, QString *error)
{
    QString why;
    // A launcher set in G_Stand_Ins takes the request in place of the platform's Launch. Either
    // way the reason comes back in a local string, so callers may pass nullptr for error.
    const bool done =
        G_Stand_Ins.launcher ? G_Stand_Ins.launcher(request, &why) : Launch(request, &why);
    if (error)
        *error = why;
    return done;
}

void ADR::m_email_Click()
{
    const QString address = text1_.value(11)->text();
    if (is_blank(address)) {
        Show_Msg(this,
                 QStringLiteral("Aborting : Please enter an E-Mail address before trying again"), 0,
                 1);
        return;
    }
    // Set before the launch and whatever its result, so Unload gives its reminder even when the
    // mail program did not start.
    went_online_ = true;
    // The address is the whole link: whatever it holds is encoded into it, so
    // no header or attachment can ride along.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode);
    launch(Url_Request(url), nullptr);
    close_port();
}

void ADR::mnu_internet_Click()
{
    const QString typed = text1_.value(12)->text();
    // fromUserInput completes what was typed: a bare host name gets the http scheme, while a local
    // path gets the file scheme. The test below then lets only http and https through, so a path
    // typed here is never opened.
    const QUrl url = QUrl::fromUserInput(typed.trimmed());
    const QString scheme = url.scheme().toLower();
    if (is_blank(typed) || !url.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Show_Msg(this,
                 QStringLiteral("Aborting : Please enter an Internet address before trying again"),
                 0, 1);
        return;
    }
    went_online_ = true;
    launch(Url_Request(url), nullptr);
    close_port();
}

void ADR::mnu_ReadEmail_Click()
{
    const QString client = settings::value(k_init, QStringLiteral("Client"));
    if (is_blank(client)) {
        Show_Msg(this, QStringLiteral("Please Set Up the e-mail program"), 0, 1);
        return;
    }
    went_online_ = true;
    QString error;
    // Here the launcher's own reason is shown, unlike the mail and web links, whose result is
    // ignored.
    if (!launch(Program_Request(client), &error))
        Show_MsgL(this, error, 0, 1);
}

void ADR::MNU_OtherComm_Click()
{
    const QString program = settings::value(k_init, QStringLiteral("CommClient"));
    if (is_blank(program)) {
        Show_Msg(this, QStringLiteral("Please Set Up Other Communications program"), 0, 1);
        return;
    }
    // went_online_ is left alone, so this program alone does not bring up the hang-up reminder in
    // Unload.
    launch(Program_Request(program), nullptr);
}

void ADR::mnu_Bugs_Click()
{
    Open_Comments();
}

// The result is empty only when the dialog was cancelled and no program was set before, which is
// the case the callers' is_blank tests catch. After a cancel with a program set, callers carry on
// with the old one: the other program's set-up still asks for its display name.
QString ADR::choose_program(const QString &key, const QString &title)
{
    const QString current = settings::value(k_init, key);
    const QString chosen =
        G_Stand_Ins.program_chooser
            ? G_Stand_Ins.program_chooser(this, title, current)
            : QFileDialog::getOpenFileName(this, title, current, QStringLiteral("All files (*)"));
    // A cancelled dialog leaves the current program as the choice.
    return chosen.isEmpty() ? current : chosen;
}

void ADR::mnu_SetEmail_Click()
{
    const QString chosen = choose_program(QStringLiteral("Client"),
                                          QStringLiteral("Please select your e-mail program"));
    if (!is_blank(chosen))
        Settings_Saved(this, settings::setValue(k_init, QStringLiteral("Client"), chosen));
}

void ADR::mnu_SetInternet_Click()
{
    const QString chosen = choose_program(QStringLiteral("WebClient"),
                                          QStringLiteral("Please select your Internet Browser"));
    if (!is_blank(chosen))
        Settings_Saved(this, settings::setValue(k_init, QStringLiteral("WebClient"), chosen));
}

void ADR::mnu_SetUpOtherComm_Click()
{
    const QString chosen = choose_program(
        QStringLiteral("CommClient"), QStringLiteral("Please select your Communications program"));
    if (is_blank(chosen))
        return;
    Input_Msg(this, QStringLiteral("Please Specify the Display Name for this program"), QString());
    // Copied at once, because the next prompt may overwrite G_Answer, and the name is needed for
    // both the caption and the settings.
    const QString name = G_Answer;
    Menu_Item(QStringLiteral("MNU_OtherComm"))
        ->setText(QStringLiteral("Other Communication : ") + name);
    // The batch must exist before the two writes it gathers. The program and its name are then
    // committed together, and Settings_Saved deals with one result for both.
    settings::Batch batch;
    settings::setValue(k_init, QStringLiteral("CommClient"), chosen);
    settings::setValue(k_init, QStringLiteral("CommClientName"), name);
    Settings_Saved(this, batch.commit());
}

void ADR::Unload()
{
    if (went_online_)
        Show_Msg(this,
                 QStringLiteral("Please Disconnect Now\r\nUnless you have a Broadband ( "
                                "ADSL/DLS) Connection"),
                 1, 1);
    // The list routines switch to the busy pointer, so the normal one is put back at the end of
    // the run.
    Default_Pointer();
}

// Lists and find order

void ADR::mnu_ListAll_Click()
{
    // Stored first so that the list holds what is still only on the screen.
    Save_Record(G_Cur_Adr);
    const int order = Find_Order();
    Busy_Pointer();
    Fill_Adr_Sel(order);
    // Only orders 1 to 3 have a short list of their own; with any other value G_Report_Sub keeps
    // what it had.
    if (order >= 1 && order <= 3)
        G_Report_Sub = Short_List_Sub(order);
    get_set_students();
}

// Builds the short table in the saved find order and describes the report in the G_Report_
// globals. Request_Preview is given only the form, so these must be set before it is called.
void ADR::get_set_students()
{
    Contact_Short_Table(Find_Order());
    G_Report_Layout = QStringLiteral("Personal List");
    G_Report_Title = QStringLiteral("The Contact Listing");
    G_Report_Kind = QStringLiteral("Short_ADR");
    Request_Preview(this);
}

void ADR::mnu_Review_Click()
{
    Save_Record(G_Cur_Adr);
    G_Kind = QStringLiteral("ADR");
    G_Report_Kind = QStringLiteral("Review");
    Request_Preview(this);
    // Moving to contact 0 refills the screen, so without the Save_Record at the top anything typed
    // and not yet stored would be lost.
    G_Cur_Adr = 0;
    Get_Record(G_Cur_Adr);
}

// One contact a page, in the find order; the first contact is shown after.
void ADR::mnu_LongList_Click()
{
    Save_Record(G_Cur_Adr);
    const int order = Find_Order();
    Busy_Pointer();
    Fill_Adr_Sel(order);
    if (order >= 1 && order <= 3)
        G_Report_Sub = Long_List_Sub(order);
    G_Report_Title = QStringLiteral(" My Contacts");
    G_Kind = QStringLiteral("ADR");
    G_Report_Kind = QStringLiteral("Long_ADR");
    // Ends the selection at the last contact of the book; like the kind and the title, it has to
    // be set before the preview is asked for.
    G_Sel_Last = G_Adr_Last;
    Request_Preview(this);
    G_Cur_Adr = 0;
    Get_Record(G_Cur_Adr);
}

// The sheet of the contact on show, the screen stored first.
void ADR::Personal_Report_Click(bool with_back)
{
    Save_Record(G_Cur_Adr);
    Request_Personal_Report(this, with_back);
}

// Saves the order, which the lists read afresh through Find_Order each time they run, and moves
// the tick. The book is not sorted again here.
void ADR::Find_Order_Click(int order)
{
    Settings_Saved(this,
                   settings::setValue(k_init, QStringLiteral("findsort"), QString::number(order)));
    // The names must stand in the sequence of orders 1, 2 and 3. For order 2 only k = 1 matches,
    // so mnu_SortSur is ticked and the other two are cleared.
    const char *items[] = {"mnu_SortFirst", "mnu_SortSur", "mnu_SortOrg"};
    for (int k = 0; k < 3; ++k)
        Menu_Item(QLatin1String(items[k]))->setChecked(k == order - 1);
}

// Pictures

void ADR::mnu_addpic_Click()
{
    const auto add = G_Handovers.record_pictures.add;
    if (!add)
        return;
    G_Kind = QStringLiteral("ADR");
    // The routine hands back its choice in G_Pic_File; a blank name means there is nothing to
    // store, and contact and picture stay as they are.
    add(*this, 1, 5);
    if (is_blank(G_Pic_File))
        return;
    // The contact keeps the bare file name, and G_People_Dir is put in front wherever the picture
    // is used. The two are simply joined, so the folder must end with its separator.
    if (Contact_Rec *c = current())
        c->Picture = G_Pic_File;
    zoom_->Set_Picture(G_People_Dir + G_Pic_File);
    Save_Record(G_Cur_Adr);
}

void ADR::mnu_sc_click_Click()
{
    // Nothing is stored here after the scan; the routine is given the book itself to work on.
    if (const auto scan = G_Handovers.record_pictures.scan)
        scan(*this, QStringLiteral("ADR"), 1);
}

void ADR::mnu_delpic_Click()
{
    Contact_Rec *c = current();
    if (!c || is_blank(c->Picture)) {
        Show_Msg(this, QStringLiteral("Cannot Delete - No Picture Loaded"), 1, 1);
        return;
    }
    // Emptied so that an old "1" cannot pass for consent; any answer but "1" keeps the picture.
    G_Answer.clear();
    Show_Msg(this, QStringLiteral("Are you certain you wish to delete this picture ?"), 2, 3);
    if (G_Answer != QLatin1String("1"))
        return;
    // Clears only the name in the contact; no step here removes the picture file from the folder.
    c->Picture.clear();
    zoom_->Set_Picture(QString());
    Save_Record(G_Cur_Adr);
    // Gives the empty picture box its starting size again, scaled to the screen: at a scale of 1.5
    // that is 4500. The 16-bit cast holds up to 32767, so the scale must stay below about 10.9.
    zoom_->Set_Start_SizeX(qint16(Round_Even_Int(G_Scale_X * 3000)));
    zoom_->Set_Start_SizeY(qint16(Round_Even_Int(G_Scale_Y * 3000)));
}

void ADR::mnu_ICamera_Click()
{
    const auto copy = G_Handovers.record_pictures.camera_copy;
    if (!copy)
        return;
    G_Kind = QStringLiteral("ADR");
    // This routine answers through G_Answer, not G_Pic_File as the add routine does, so nothing
    // that shows a message may come between this call and the last use of the name.
    copy(this);
    if (is_blank(G_Answer))
        return;
    if (Contact_Rec *c = current())
        c->Picture = G_Answer;
    zoom_->Set_Picture(G_People_Dir + G_Answer);
}

void ADR::mnu_Edit_Click()
{
    if (is_blank(G_Draw_Prog)) {
        Show_Msg(this,
                 QStringLiteral("Cannot Edit - No Editor Specified\r\nPlease specify in the Set Up "
                                "section"),
                 1, 1);
        return;
    }
    const Contact_Rec *c = current();
    if (!c || is_blank(c->Picture)) {
        Show_Msg(this, QStringLiteral("Cannot Edit - No Picture Loaded"), 1, 1);
        return;
    }
    // Done only after both refusals, so the contact on show is stored before the drawing program
    // starts and not when nothing will be started.
    Save_Record(G_Cur_Adr);
    // The picture's path is one argument, whatever blanks it holds.
    QString error;
    if (!Start_Drawing_Program(G_People_Dir + c->Picture, &error))
        Show_Msg(this,
                 QStringLiteral("Cannot Edit - The drawing program could not be started") +
                     QStringLiteral("\r\n") + error,
                 1, 1);
}

void ADR::mnu_refresh_Click()
{
    if (const auto refresh = G_Handovers.record_pictures.refresh) {
        // Set before the call, as in the add and camera routines, so that the shared picture
        // routine finds the contacts as the current kind.
        G_Kind = QStringLiteral("ADR");
        refresh(*this, 5);
    }
}

void ADR::mnu_PicPrint_Click()
{
    const Contact_Rec *c = current();
    if (!c || is_blank(c->Picture)) {
        Show_Msg(this, QStringLiteral("Cannot print - No Picture Loaded"), 1, 1);
        return;
    }
    // The print routine is given only the form, so the full path reaches it through this global
    // and must be set first.
    G_Print_Pic = G_People_Dir + c->Picture;
    if (const auto print = G_Handovers.photo_print)
        print(this);
}
