#pragma once

#include <QColor>
#include <QTextEdit>

#include <memory>
#include <optional>

class QImage;
class QPainter;
class QTextBlock;

// The rich-text box the forms use: a QTextEdit that reads and writes RTF through
// our own codec, with the members the forms call on it (the text as RTF or
// plain text, the selection and its format, finding, files, printing).
//
// Positions (SelStart, SelLength, Find, formatRange) count a paragraph break as
// the two characters CR LF, as Text() spells it. Lengths are twips. A Sel*
// getter answers no value (std::nullopt) where the selection is mixed; with no
// selection it answers the format at the caret, which is also what typing gets.
class RichTextBox : public QTextEdit {
    Q_OBJECT

public:
    enum File_Kind { rtfRTF = 0, rtfText = 1 };
    enum Find_Option { rtfWholeWord = 2, rtfMatchCase = 4, rtfNoHighlight = 8 };
    enum Alignment { rtfLeft = 0, rtfRight = 1, rtfCenter = 2, rtfJustify = 3 };

    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // The whole document as RTF. Setting a text that is not RTF shows it as
    // plain text. The text is written once while it stands unchanged: taken
    // again, it is what was written (its pictures are not encoded anew).
    // Set to the very text it was last set to or written as, and unchanged
    // since, the box is not read again: the caret goes to the start and the
    // undo history is emptied, as after a reading.
    QString TextRTF() const;
    void setTextRTF(const QString &rtf);
    // The whole document as plain text: paragraphs end in CR LF, a line break
    // is a vertical tab (11), a picture one blank.
    QString Text() const;
    void setText(const QString &text); // plain text, whatever it looks like

    int SelStart() const;
    void setSelStart(int pos); // also empties the selection
    int SelLength() const;
    void setSelLength(int length); // from SelStart, cut at the end
    QString SelText() const;
    void setSelText(const QString &text); // caret after the new text
    QString SelRTF() const;
    void setSelRTF(const QString &rtf);

    std::optional<bool> SelBold() const;
    void setSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool on);
    std::optional<QString> SelFontName() const;
    void setSelFontName(const QString &family);
    std::optional<double> SelFontSize() const; // points
    void setSelFontSize(double points);
    std::optional<QColor> SelColor() const;
    void setSelColor(const QColor &colour);

    // Paragraph attributes of the paragraphs the selection touches.
    std::optional<int> SelAlignment() const; // Alignment
    void setSelAlignment(int alignment);
    // Left edge of the first line; the hanging indent is how much further the
    // following lines start; the right indent is kept from the right margin.
    std::optional<int> SelIndent() const;
    void setSelIndent(int twips);
    std::optional<int> SelHangingIndent() const;
    void setSelHangingIndent(int twips);
    std::optional<int> SelRightIndent() const;
    void setSelRightIndent(int twips);
    std::optional<bool> SelBullet() const;
    void setSelBullet(bool on);
    std::optional<int> SelBulletIndent() const;
    void setSelBulletIndent(int twips);
    std::optional<int> SelTabCount() const;
    void setSelTabCount(int count);          // drops stops beyond, adds stops at 0
    std::optional<int> SelTabs(int i) const; // twips from the left edge of the text
    void setSelTabs(int i, int twips);

    // The width in twips to which lines wrap; 0 wraps at the box's width.
    int RightMargin() const { return right_margin_; }
    void setRightMargin(int twips);
    QColor BackColor() const;
    void setBackColor(const QColor &colour);

    // The first match at or after start that ends by end (-1: the end of the
    // text); -1 when there is none. A match is selected unless rtfNoHighlight.
    int Find(const QString &text, int start = 0, int end = -1, int options = 0);

    // File kind rtfRTF or rtfText (Windows-1252). On failure the document is
    // unchanged and lastError() says why.
    bool LoadFile(const QString &path, int kind = rtfRTF);
    bool SaveFile(const QString &path, int kind = rtfRTF);
    QString lastError() const { return last_error_; }

    // Puts a PNG or JPEG file into the text at the caret as it is; other
    // picture files are converted to PNG. The picture is decoded here, once:
    // the text shows it without reading its bytes again.
    bool insertPicture(const QString &path);

    // The most bytes of pictures a text holds: a record keeps each byte as
    // two hexadecimal digits, and the whole text is read back into memory
    // at once. A picture inserted or pasted that would take the text's
    // pictures past it is refused with words (lastError(); a paste also
    // signals them, PictureRefused), and nothing of it is put in.
    static constexpr qsizetype k_most_picture_bytes = qsizetype(256) << 20;
    // The bytes of the pictures in the text, each place a picture stands
    // counted (the text holds each).
    qsizetype pictureBytes() const;

    // Page layout for printing. Lays the text from position cpMin onward into
    // pageTwips (in the painter's coordinates, which are twips), wrapping at the
    // page width; draws it when render is set and painter is not null. Answers
    // the position of the first character that did not fit (Text().size() when
    // all did). At least one line is placed, so a pass always ends.
    int formatRange(QPainter *painter, const QRectF &pageTwips, int cpMin, bool render = true);
    // Drops the layout kept by formatRange.
    void releaseFormatCache();

    // Position conversions between this box (CR LF) and the QTextDocument.
    int toBoxPosition(int docPos) const;
    int toDocPosition(int boxPos) const;

signals:
    void SelChange();
    void GotFocus();
    void LostFocus();
    void DragOver();
    // A paste refused for the pictures it holds (k_most_picture_bytes): a
    // paste has no caller to answer to, so the words why go to whoever
    // tells the user.
    void PictureRefused(const QString &why);

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    template <typename T, typename Get> std::optional<T> charAttribute(Get get) const;
    template <typename T, typename Get> std::optional<T> blockAttribute(Get get) const;
    template <typename Change> void changeBlocks(Change change);
    void mergeFormat(const QTextCharFormat &f);
    // Puts in a picture's PNG or JPEG bytes, decoded as image.
    void insertPictureBytes(const QByteArray &bytes, const QImage &image);
    // False, with lastError() saying why, when pictures of adding bytes
    // more would take the text past k_most_picture_bytes.
    bool pictureFits(qsizetype adding);
    void noteSelection();
    // Forgets the texts the document stands as (it changed, or its default
    // font, which the writer writes, did).
    void forgetTexts();

    // The RTF the document was last read from or last written as (one of
    // them at a time), while it stands unchanged since; null otherwise.
    mutable QString read_from_;
    mutable QString written_as_;
    bool reading_ = false;
    int right_margin_ = 0;
    QString last_error_;
    int last_anchor_ = -1;
    int last_position_ = -1;
    std::unique_ptr<QTextDocument> print_doc_;
    double print_width_ = -1;
};
