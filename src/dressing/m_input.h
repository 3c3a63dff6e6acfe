#pragma once

#include <QDialog>

class QTextEdit;
class ZelButton;
class ZelLabel;

// The system's one box for a typed answer, raised through Input_Msg. The
// prompt comes from G_Input_Prompt; OK or Enter puts the typed text into
// G_Answer ("" until then, so a box closed any other way answers ""). Shift
// with Enter adds a line break; Esc does nothing. Sizes are twips of the
// 1280 by 960 design.
class M_Input : public QDialog {
    Q_OBJECT

public:
    explicit M_Input(QWidget *owner = nullptr);

    ZelLabel *ZelLabel1 = nullptr;
    QTextEdit *Text1 = nullptr;
    ZelButton *MBX1 = nullptr;

    // Shows G_Input_Prompt and resets G_Answer.
    void Form_Load();

    // The typed text with CR LF line breaks, as the callers store it.
    QString Text1_Text() const;
    void Set_Text1_Text(const QString &text);

    void MBX1_MouseUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool handle_key(QKeyEvent *event);
    void dress_dialog();
};
