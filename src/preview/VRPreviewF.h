#pragma once
// TfrmVRPreview: the preview window ("凭证预览") of a generated report. The user pages through
// the pages, zooms, prints them, exports the current page as a picture or PDF file (or all pages
// as one searchable PDF), and sends the report by e-mail or fax. The format form that owns it
// hands it the report and what the window needs of the form (TPreviewOwner).

#include "forms/VyForm.h"
#include "preview/PictureSeries.h"

#include <QString>

#include <functional>

class QAbstractScrollArea;
class TComboBox;
class TEdit;
class TLabel;
class TMemo;
class TMenuItem;
class TPopupMenu;
class TQRPreview;
class TQuickRep;
class TStatusBar;
class TToolBar;
class TToolButton;

// What the preview asks of the format form that owns it.
struct TPreviewOwner {
    QString clientRoot;
    QString userId;
    QString programId;
    std::function<int()> pageCounter;
    std::function<void(int)> setOutputMode;
    vyk::TRenderPicture renderPagePicture;
    // Send type 1 e-mail or 2 fax, the picture kind, the fax menu item's caption.
    std::function<bool(int type, int kind, const QString& faxCaption)> sendFromPreview;
};

class TfrmVRPreview : public TVyForm {
    Q_OBJECT

public:
    explicit TfrmVRPreview(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TfrmVRPreview() override;

    // The report shown and its owner's services; writes the paper description and shows page 1.
    void SetReport(TQuickRep* report, TPreviewOwner owner);
    TQuickRep* Report() const { return report_; }
    // E-mail by bit 0 and fax by bit 1 of the send type; the fax menu lists the servers of the
    // fax client "VYKFAX.APP" (without a client neither button is offered).
    void SetupSending(int sendType);

    void SetZoom(int zoom);
    void GoToPage(int page);
    // Writes pictures of the current page (kind 0 BMP, 1 JPG, 2 GIF, 3 PDF) into the user's
    // export folder and offers to open them.
    void ExportCurrentPage(int kind);
    // Writes every page as one searchable PDF into the user's export folder.
    void ExportAllPagesAsPdf();

    TToolBar* ToolBar1;
    TToolButton* btnZoomToPage;
    TToolButton* btnZoomToWidth;
    TLabel* lblScale;
    TComboBox* cboZoom;
    TToolButton* btnPrint;
    TToolButton* btnFirstPage;
    TToolButton* btnPreviousPage;
    TLabel* lblPageNo;
    TEdit* edtPageNo;
    TToolButton* btnNextPage;
    TToolButton* btnLastPage;
    TToolButton* btnSaveBMP;
    TToolButton* btnExit;
    TToolButton* btnEmail;
    TToolButton* btnFax;
    TPopupMenu* PopupmenuSendFax;
    TQRPreview* QRPreview;
    TStatusBar* StatusBar;
    TPopupMenu* pmuSaveBMP;
    TMenuItem* pmBMP;
    TMenuItem* pmGIF;
    TMenuItem* pmJPG;
    TMenuItem* pmPDF;
    TMenuItem* pmAllPDF;
    TMemo* moPaperSize;
    TMemo* moUnits;

    // Published handlers.
    void FormCreate(QObject* sender) override;
    void FormClose(QObject* sender);
    void FormDestroy(QObject* sender);
    void btnZoomToPageClick(QObject* sender);
    void btnZoomToWidthClick(QObject* sender);
    void cboZoomClick(QObject* sender);
    void cboZoomExit(QObject* sender);
    void cboZoomKeyPress(QObject* sender, QChar& key);
    void cboZoomKeyDown(QObject* sender, int& key, int shift);
    void btnFirstPageClick(QObject* sender);
    void btnPreviousPageClick(QObject* sender);
    void btnNextPageClick(QObject* sender);
    void btnLastPageClick(QObject* sender);
    void edtPageNoExit(QObject* sender);
    void edtPageNoKeyPress(QObject* sender, QChar& key);
    void QRPreviewPageAvailable(int page);
    void btnPrintClick(QObject* sender);
    void btnExitClick(QObject* sender);
    void btnEmailClick(QObject* sender);
    void btnFaxClick(QObject* sender);
    void pmBMPClick(QObject* sender);
    void pmGIFClick(QObject* sender);
    void pmJPGClick(QObject* sender);
    void pmPDFClick(QObject* sender);
    void pmAllPDFClick(QObject* sender);

private:
    void createControls();
    void bindHandlers();
    TToolButton* addButton(const char* name, const QString& hint, int icon);
    void refreshPagePosition();
    void selectZoomItem(int zoom);
    void moveFocusOnReturn(QChar& key);
    bool makeExportFolder(QString& folder);
    void offerToOpen(const QString& folder, const QStringList& files);
    void addFaxServer(const QString& caption);
    // A tool bar lays out its widgets through their actions: visibility goes through both.
    void setToolVisible(TToolButton* button, bool visible);
    bool toolVisible(TToolButton* button) const;

    TQuickRep* report_ = nullptr;
    TPreviewOwner owner_;
};
