#pragma once
// TPrintPDF writes a PDF 1.4 file whose page shows pictures (report pages rendered as bitmaps).
// It builds the file itself, byte by byte: its own object numbering, offset table and
// cross-reference section, no compression. It declares the 14 standard fonts but draws no text;
// TPDFFont is the font record it carries.

#include "platform/vcl/Component.h"

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

class QImage;
class QTemporaryDir;

// Raised when the writer is used out of order or a file (a temporary picture body or the
// output) cannot be written or read.
class TPDFError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TPDFFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Number READ Number WRITE SetNumber)
    Q_PROPERTY(int Size READ Size WRITE SetSize)

public:
    explicit TPDFFont(QObject* parent = nullptr);

    // The font's position among the 14 standard fonts (1 Helvetica ... 14 ZapfDingbats).
    int Number() const { return number_; }
    void SetNumber(int number) { number_ = number; }
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }

private:
    int number_ = 4;
    int size_ = 12;
};

class TPrintPDF : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString TITLE READ TITLE WRITE SetTITLE)
    Q_PROPERTY(int PageNumber READ PageNumber)
    Q_PROPERTY(int PageWidth READ PageWidth WRITE SetPageWidth)
    Q_PROPERTY(int PageHeight READ PageHeight WRITE SetPageHeight)
    Q_PROPERTY(int LineWidth READ LineWidth WRITE SetLineWidth)
    Q_PROPERTY(QString Author READ Author WRITE SetAuthor)
    Q_PROPERTY(QString Creator READ Creator WRITE SetCreator)
    Q_PROPERTY(QString Keywords READ Keywords WRITE SetKeywords)
    Q_PROPERTY(QString Subject READ Subject WRITE SetSubject)
    Q_PROPERTY(QString Producer READ Producer WRITE SetProducer)
    Q_PROPERTY(TPDFFont* Font READ Font)
    Q_PROPERTY(bool Compress READ Compress WRITE SetCompress)

public:
    explicit TPrintPDF(TComponent* owner = nullptr, QObject* parent = nullptr);
    ~TPrintPDF() override;
    QObject* self() override { return this; }

    QString FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }
    QString TITLE() const { return title_; }
    void SetTITLE(const QString& title) { title_ = title; }
    // Pages of the document: the writer puts everything on one page.
    int PageNumber() const { return pageNumber_; }
    // The MediaBox in points, also the base of the picture scale.
    int PageWidth() const { return pageWidth_; }
    void SetPageWidth(int width) { pageWidth_ = width; }
    int PageHeight() const { return pageHeight_; }
    void SetPageHeight(int height) { pageHeight_ = height; }
    // Kept for callers that set it; picture pages draw no lines.
    int LineWidth() const { return lineWidth_; }
    void SetLineWidth(int width) { lineWidth_ = width; }
    QString Author() const { return author_; }
    void SetAuthor(const QString& author) { author_ = author; }
    QString Creator() const { return creator_; }
    void SetCreator(const QString& creator) { creator_ = creator; }
    QString Keywords() const { return keywords_; }
    void SetKeywords(const QString& keywords) { keywords_ = keywords; }
    QString Subject() const { return subject_; }
    void SetSubject(const QString& subject) { subject_ = subject; }
    QString Producer() const { return producer_; }
    void SetProducer(const QString& producer) { producer_ = producer; }
    TPDFFont* Font() const { return font_; }
    // Callers set it; the output is never compressed.
    bool Compress() const { return compress_; }
    void SetCompress(bool compress) { compress_ = compress; }

    // Screen pixels per inch the picture scale is computed with. The primary screen's logical
    // resolution by default, 96 when there is no screen.
    QSize ScreenResolution() const { return screenDpi_; }
    void SetScreenResolution(QSize dotsPerInch) { screenDpi_ = dotsPerInch; }

    // Starts a document: the header, the information dictionary and the opening of the page's
    // content stream. Pictures of an unfinished earlier document are dropped.
    void BeginDoc();
    // Places a picture on the page with its top-left corner at (x, y) from the page's top-left
    // corner, scaled by PageWidth / (8 x screen resolution) across and
    // PageHeight / (10.625 x screen resolution) down. Raises TPDFError before BeginDoc, for an
    // empty picture, or when its temporary body cannot be written.
    void DrawBitmap(int x, int y, const QImage& bitmap);
    // Finishes the document and writes FileName (all or nothing). The temporary picture bodies
    // are removed whether or not this succeeds. Raises TPDFError before BeginDoc, for a page
    // size that is not positive, or when a file cannot be read or written.
    void EndDoc();

private:
    void requireDocument(const char* operation) const;
    void line(const QByteArray& text);
    void markOffset();
    int writeObject(const std::vector<QByteArray>& lines);
    void writeInformation();
    void beginContentStream();
    void finishContentStream();
    void writePictureBody(const QImage& bitmap);
    void writeFonts();
    int writeResources();
    void writePictures();
    void writeCrossReference(int catalog);
    void saveDocument() const;

    QString fileName_;
    QString title_;
    int pageNumber_ = 1;
    int pageWidth_ = 612;
    int pageHeight_ = 792;
    int lineWidth_ = 1;
    QString author_ = QStringLiteral("Pelmora");
    QString creator_ = QStringLiteral("Pelmora");
    QString keywords_;
    QString subject_;
    QString producer_ = QStringLiteral("Pelmora");
    TPDFFont* font_;
    bool compress_ = false;
    QSize screenDpi_;

    bool inDocument_ = false;
    QByteArray document_;
    QByteArray content_;
    // Entry i is the offset of object i + 1; the last entry is the offset of "xref".
    std::vector<qsizetype> offsets_;
    int objectCount_ = 0;
    int contentObject_ = 0;
    std::vector<int> fontObjects_;
    int pictureCount_ = 0;
    // The picture bodies wait here, private to this writer, until EndDoc copies them in.
    std::unique_ptr<QTemporaryDir> pictureFolder_;
};
