/*
 * Assembles a one-page PDF in memory as a byte array and saves it with an all-or-nothing write.
 * BeginDoc writes the header, puts the information dictionary in object 1 and opens the content
 * stream as object 2. DrawBitmap appends placement operators to content_ and writes each picture's
 * raw RGB body to a private temporary folder. EndDoc closes the stream, writes its length, then
 * the outline, font, pages, resource, picture, page and catalog objects, and ends with the
 * cross-reference table. Object numbers follow writing order, and offsets_ takes each object's
 * start as the one before it ends, so every write goes through line() and markOffset() in that
 * order.
 */
#include "layout/libPDF.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>

#include <array>

namespace {

// Base names of the 14 standard Type 1 fonts; position i becomes the resource name /F(i+1),
// matching TPDFFont's 1-based numbering.
constexpr std::array<const char*, 14> kStandardFonts = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Symbol",      "ZapfDingbats"};

QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}

// Rounded logical dots per inch of the primary screen, used for the picture scale; 96 by 96 when
// the application has no screen.
QSize primaryScreenResolution()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return {qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY())};
    return {96, 96};
}

// True only when every unit lies between 0x20 and 0x7E; any control character or non-ASCII unit
// sends the whole text to the hex form. An empty text counts as plain and gives ().
bool isPlainAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// A text string of the information dictionary. Printable ASCII goes in a literal string with
// its delimiters and backslashes escaped; anything else as UTF-16BE with a byte order mark,
// which every reader shows as the text it is.
QByteArray textString(const QString& text)
{
    if (isPlainAscii(text)) {
        QByteArray literal = "(";
        for (const QChar c : text) {
            if (c == u'(' || c == u')' || c == u'\\')
                literal += '\\';
            literal += char(c.unicode());
        }
        return literal + ')';
    }
    // Each UTF-16 unit becomes four upper-case hex digits, so é (U+00E9) is written as 00E9 after
    // the FEFF mark.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    return hex + '>';
}

// The picture as 24-bit RGB. Transparent parts show the white of the paper.
QImage opaqueRgb(const QImage& bitmap)
{
    if (!bitmap.hasAlphaChannel())
        return bitmap.convertToFormat(QImage::Format_RGB888);
    QImage flat(bitmap.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, bitmap);
    return flat;
}

}  // namespace

TPDFFont::TPDFFont(QObject* parent) : QObject(parent) {}

// font_ has this writer as its Qt parent and is deleted with it. The screen resolution is read
// once here; later screen changes need SetScreenResolution.
TPrintPDF::TPrintPDF(TComponent* owner, QObject* parent)
    : QObject(parent), TComponent(owner), font_(new TPDFFont(this)),
      screenDpi_(primaryScreenResolution())
{
}

// Destroying pictureFolder_ removes the temporary folder of a document that never reached EndDoc.
TPrintPDF::~TPrintPDF() = default;

void TPrintPDF::requireDocument(const char* operation) const
{
    // Every public operation except BeginDoc checks this. BeginDoc sets inDocument_, and EndDoc
    // clears it whether it succeeds or fails.
    if (!inDocument_)
        throw TPDFError(std::string(operation) + " called without BeginDoc");
}

void TPrintPDF::line(const QByteArray& text)
{
    // Every line ends in CR LF, and the offsets recorded by markOffset count these two bytes.
    document_ += text;
    document_ += "\r\n";
}

void TPrintPDF::markOffset()
{
    // Records the current end of the document as the start of the next object. It runs right after
    // the header and after each endobj, so entry i holds object i + 1.
    offsets_.push_back(document_.size());
}

int TPrintPDF::writeObject(const std::vector<QByteArray>& lines)
{
    // Numbers are handed out in writing order. EndDoc relies on this to compute references to the
    // pages and page objects before they are written.
    const int object = ++objectCount_;
    line(number(object) + " 0 obj");
    for (const QByteArray& text : lines)
        line(text);
    line("endobj");
    markOffset();
    return object;
}

void TPrintPDF::BeginDoc()
{
    // Resetting first removes the picture bodies of an earlier unfinished document, since
    // pictureCount_ restarts at 0 and the file names would repeat.
    pictureFolder_.reset();
    document_.clear();
    content_.clear();
    offsets_.clear();
    fontObjects_.clear();
    objectCount_ = 0;
    pictureCount_ = 0;
    pageNumber_ = 1;
    inDocument_ = true;

    // The offset marked after this header is where object 1, the information dictionary, begins;
    // the trailer's /Info 1 0 R depends on it being written first.
    line("%PDF-1.4");
    markOffset();
    writeInformation();
    beginContentStream();
}

void TPrintPDF::writeInformation()
{
    // Local time in the PDF date form D:YYYYMMDDHHmmSS, without a time zone.
    const QByteArray now = QDateTime::currentDateTime().toString("yyyyMMddHHmmss").toLatin1();
    writeObject({"<<", "/Producer " + textString(producer_), "/Author " + textString(author_),
                 "/CreationDate (D:" + now + ")", "/Creator " + textString(creator_),
                 "/Keywords " + textString(keywords_), "/Subject " + textString(subject_),
                 "/Title " + textString(title_), "/ModDate ()", ">>"});
}

// The content stream stays open while pictures are drawn; its length is the object after it.
void TPrintPDF::beginContentStream()
{
    // The content object takes the next number, and its /Length refers to the number after it,
    // which finishContentStream writes once the size is known. No offset is marked here, because
    // the information object's writeObject already recorded where this object starts.
    contentObject_ = ++objectCount_;
    line(number(contentObject_) + " 0 obj");
    line("<< /Length " + number(contentObject_ + 1) + " 0 R");
    line(" >>");
    line("stream");
    content_.clear();
}

void TPrintPDF::DrawBitmap(int x, int y, const QImage& bitmap)
{
    requireDocument("DrawBitmap");
    if (bitmap.isNull())
        throw TPDFError("DrawBitmap: the picture is empty");
    if (screenDpi_.width() <= 0 || screenDpi_.height() <= 0)
        throw TPDFError("DrawBitmap: the screen resolution is not positive");
    // Scale factors PageWidth / (8 x dpi) and PageHeight / (10.625 x dpi) in whole numbers,
    // so that products that are whole numbers are not truncated one short.
    const qint64 w = qint64(bitmap.width()) * pageWidth_ / (8 * qint64(screenDpi_.width()));
    // Example at 96 dpi on the default 612 x 792 page: a 768 x 1020 picture gives w = 768 x 612 /
    // 768 = 612 and h = 1020 x 792 x 8 / 8160 = 792, which fills the page.
    const qint64 h = qint64(bitmap.height()) * pageHeight_ * 8 / (85 * qint64(screenDpi_.height()));
    // The body is written before the name is formed, because writePictureBody raises pictureCount_
    // to this picture's number. A failed write leaves both the count and content_ untouched.
    writePictureBody(bitmap);
    const QByteArray name = "/Im" + number(pictureCount_);
    // q and Q save and restore the graphics state around a cm that stretches the unit image square
    // to w x h points. PDF measures y from the bottom, so the lower-left corner sits at
    // pageHeight_ - y - h.
    for (const QByteArray& text :
         {QByteArray("q"),
          number(w) + " 0 0 " + number(h) + ' ' + number(x) + ' ' + number(pageHeight_ - y - h) + " cm",
          name + " Do", QByteArray("Q")}) {
        content_ += text;
        content_ += "\r\n";
    }
}

void TPrintPDF::writePictureBody(const QImage& bitmap)
{
    // The folder is made for the first picture of a document and kept until EndDoc or the next
    // BeginDoc.
    if (!pictureFolder_) {
        pictureFolder_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath("tarn52-pdf-XXXXXX"));
        if (!pictureFolder_->isValid()) {
            const QString reason = pictureFolder_->errorString();
            // The folder object is dropped before raising, so the next picture tries again instead
            // of using an invalid folder.
            pictureFolder_.reset();
            throw TPDFError("Cannot create a temporary folder for pictures: " + reason.toStdString());
        }
    }
    const QImage rgb = opaqueRgb(bitmap);
    const int k = pictureCount_ + 1;
    QByteArray body;
    // /Length is width x height x 3, the exact size of the packed rows that follow; for example,
    // 768 x 1020 gives 2350080 bytes.
    for (const QByteArray& text :
         {QByteArray("<< /Type /XObject"), QByteArray("/Subtype /Image"),
          "/Width " + number(rgb.width()), "/Height " + number(rgb.height()),
          QByteArray("/ColorSpace /DeviceRGB"), QByteArray("/BitsPerComponent 8"),
          "/Length " + number(qint64(rgb.width()) * rgb.height() * 3), "/Name /Im" + number(k),
          QByteArray(">>"), QByteArray("stream")}) {
        body += text;
        body += "\r\n";
    }
    // Rows top to bottom, packed: QImage pads its rows to four bytes, the stream does not.
    const qsizetype rowBytes = qsizetype(rgb.width()) * 3;
    for (int row = 0; row < rgb.height(); ++row)
        body.append(reinterpret_cast<const char*>(rgb.constScanLine(row)), rowBytes);

    QFile file(pictureFolder_->filePath("~tmpim" + QString::number(k)));
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
        throw TPDFError("Cannot write the temporary picture " + file.fileName().toStdString() + ": " +
                        file.errorString().toStdString());
    // The picture is counted only after its file is complete, so writePictures finds a body for
    // every number up to pictureCount_.
    pictureCount_ = k;
}

void TPrintPDF::EndDoc()
{
    requireDocument("EndDoc");
    // This runs on return and on every throw below. It removes the temporary folder, and any later
    // EndDoc or DrawBitmap raises until BeginDoc is called.
    const auto removePictures = qScopeGuard([this] {
        pictureFolder_.reset();
        inDocument_ = false;
    });
    if (pageWidth_ <= 0 || pageHeight_ <= 0)
        throw TPDFError("EndDoc: the page size " + std::to_string(pageWidth_) + " x " +
                        std::to_string(pageHeight_) + " is not positive");

    // Object 1 is the information dictionary and object 2 the content stream, so the stream length
    // becomes 3, the outlines 4 and the fonts 5 to 18.
    finishContentStream();
    const int outlines = writeObject({"<< /Type /Outlines", "/Count 0", ">>"});
    writeFonts();
    // The page object follows the resources and the pictures.
    const int pages = objectCount_ + 1;
    // Pages is 19, resources 20, the pictures 21 to 20 + n and the page 21 + n, that is pages + 2
    // + pictureCount_; with two pictures the kid is 23 0 R. Reordering the writes below breaks
    // these numbers.
    writeObject({"<< /Type /Pages", "/Kids [", number(pages + 2 + pictureCount_) + " 0 R", "]",
                 "/Count " + number(pageNumber_), ">>"});
    const int resources = writeResources();
    writePictures();
    writeObject({"<< /Type /Page", "/Parent " + number(pages) + " 0 R",
                 "/MediaBox [ 0 0 " + number(pageWidth_) + ' ' + number(pageHeight_) + ']',
                 "/Contents " + number(contentObject_) + " 0 R",
                 "/Resources " + number(resources) + " 0 R", ">>"});
    // The catalog is written last, so its number is the highest and sets the size of the
    // cross-reference table.
    const int catalog = writeObject({"<< /Type /Catalog", "/Pages " + number(pages) + " 0 R",
                                     "/Outlines " + number(outlines) + " 0 R", ">>"});
    writeCrossReference(catalog);
    line("%%EOF");
    saveDocument();
}

void TPrintPDF::finishContentStream()
{
    // content_ was kept apart while pictures were drawn; it lands right after the stream line that
    // beginContentStream wrote.
    document_ += content_;
    line("endstream");
    line("endobj");
    markOffset();
    // The length counts the bytes between the line end after "stream" and "endstream".
    writeObject({number(content_.size())});
}

void TPrintPDF::writeFonts()
{
    // Each font's object number is kept so that writeResources can map /F1 to /F14 onto them.
    for (std::size_t i = 0; i < kStandardFonts.size(); ++i)
        fontObjects_.push_back(writeObject({"<< /Type /Font", "/Subtype /Type1",
                                            "/Name /F" + number(qint64(i) + 1),
                                            QByteArray("/BaseFont /") + kStandardFonts[i],
                                            "/Encoding /WinAnsiEncoding", ">>"}));
}

int TPrintPDF::writeResources()
{
    // The resources object takes the next number and the picture objects follow it, so picture j
    // is resources + j, which is the order writePictures uses.
    const int resources = objectCount_ + 1;
    std::vector<QByteArray> lines = {"<< /ProcSet [ /PDF /Text /ImageC]", "/XObject << "};
    for (int j = 1; j <= pictureCount_; ++j)
        lines.push_back("/Im" + number(j) + ' ' + number(resources + j) + " 0 R");
    lines.push_back(">>");
    lines.push_back("/Font << ");
    for (std::size_t i = 0; i < fontObjects_.size(); ++i)
        lines.push_back("/F" + number(qint64(i) + 1) + ' ' + number(fontObjects_[i]) + " 0 R ");
    lines.push_back(">>");
    lines.push_back(">>");
    return writeObject(lines);
}

void TPrintPDF::writePictures()
{
    for (int j = 1; j <= pictureCount_; ++j) {
        QFile file(pictureFolder_->filePath("~tmpim" + QString::number(j)));
        // A missing, unreadable or short body raises, rather than producing a picture object whose
        // data disagrees with its /Length.
        const QByteArray body = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (body.isEmpty() || body.size() != file.size())
            throw TPDFError("Cannot read the temporary picture " + file.fileName().toStdString() +
                            ": " + file.errorString().toStdString());
        // The body already holds the dictionary, the stream line and the pixel bytes; the empty
        // line adds CR LF after the data and before endstream.
        line(number(++objectCount_) + " 0 obj");
        document_ += body;
        line("");
        line("endstream");
        line("endobj");
        markOffset();
    }
}

void TPrintPDF::writeCrossReference(int catalog)
{
    // Objects run from 1 to catalog with none skipped, so the table has catalog + 1 entries, with
    // entry 0 as the head of the free list.
    const int size = catalog + 1;
    line("xref");
    line("0 " + number(size));
    line("0000000000 65535 f");
    // Each entry is a ten-digit zero-padded offset with generation 0, as the fixed-width table
    // requires; offsets_[object - 1] is where that object begins.
    for (int object = 1; object <= catalog; ++object)
        line(number(offsets_[std::size_t(object - 1)]).rightJustified(10, '0') + " 00000 n");
    line("trailer");
    line("<< /Size " + number(size));
    line("/Root " + number(catalog) + " 0 R");
    line("/Info 1 0 R");
    line(">>");
    line("startxref");
    // The last recorded offset is where xref starts; it was marked when the catalog ended.
    line(number(offsets_.back()));
}

// All or nothing: an earlier file of the name stays as it was when writing fails.
void TPrintPDF::saveDocument() const
{
    QSaveFile file(fileName_);
    // A failed open, a short write or a failed commit discards the partial copy and raises with
    // QSaveFile's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(document_) != document_.size() || !file.commit())
        throw TPDFError("Cannot write the PDF file \"" + fileName_.toStdString() + "\": " +
                        file.errorString().toStdString());
}
