/*
 * Builds the report preview window in code and wires its handlers: a tool bar for zoom, paging,
 * printing, export and sending sits above the TQRPreview view and a two-panel status bar. Page
 * changes and zoom go through GoToPage, SetZoom or the view's pageAvailable signal and end in
 * refreshPagePosition, which rewrites the page text, zoom box and paging buttons. SetReport
 * attaches the report's printer store, which FormDestroy closes and detaches. Export and sending
 * call back into the owning form through TPreviewOwner.
 */
#include "preview/VRPreviewF.h"

#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"
#include "engine/preview/QRPreview.h"
#include "platform/Dispatch.h"
#include "platform/Variant.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/VclTypes.h"
#include "preview/PagePicture.h"
#include "preview/Printing.h"
#include "preview/PreviewRules.h"
#include "services/CodeConverter.h"
#include "services/LanguageController.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Key code compared in cboZoomKeyDown; with Ctrl held it toggles the export button.
constexpr int kVirtualKeyF11 = 122;

// A name's position is the paper-size number PaperDescription looks up, so the order has to match
// those numbers; kUnits is indexed the same way by unit number.
const char* const kPaperSizes[] = {
    "Default", "Letter", "LetterSmall", "Tabloid", "Ledger", "Legal", "Statement",
    "Executive", "A3", "A4", "A4Small", "A5", "B4", "B5", "Folio", "Quarto", "qr10X14",
    "qr11X17", "Note", "Env9", "Env10", "Env11", "Env12", "Env14", "CSheet", "DSheet",
    "ESheet", "Custom"};
const char* const kUnits[] = {"MM", "Inches", "Pixels", "Characters", "Native"};

// N is deduced from the array, so each name becomes one list entry in the same order.
template <std::size_t N>
QStringList listOf(const char* const (&names)[N])
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list;
}

QString extensionOf(int kind)
{
    // Kinds 0..3 give bmp, jpg, gif and pdf; any other kind gives an empty extension, so the
    // listed file name ends in a bare dot.
    static const char* const extensions[] = {"bmp", "jpg", "gif", "pdf"};
    return kind >= 0 && kind < 4 ? QString::fromLatin1(extensions[kind]) : QString();
}

QString languageText(const char* key, const QString& defaultText)
{
    // Looks the key up among the client's "TdmSingle" messages, passing defaultText along to
    // GetMessage.
    return vyk::GetMessage(vyk::dtClient, QStringLiteral("TdmSingle"), QString::fromLatin1(key), defaultText);
}

}  // namespace

TfrmVRPreview::TfrmVRPreview(TComponent* owner, QWidget* parent) : TVyForm(owner, parent)
{
    createControls();
    bindHandlers();
}

TfrmVRPreview::~TfrmVRPreview()
{
    // Runs FormDestroy so the store's preview is closed and detached from the view when the window
    // goes away.
    FormDestroy(this);
}

// Each button is appended to the tool bar, so the call order in createControls sets the
// left-to-right order; icon is a QStyle::StandardPixmap value.
TToolButton* TfrmVRPreview::addButton(const char* name, const QString& hint, int icon)
{
    auto* button = new TToolButton(this, ToolBar1);
    button->setObjectName(QString::fromLatin1(name));
    button->SetHint(hint);
    button->SetShowHint(true);
    button->setMinimumHeight(24);
    ToolBar1->AddButton(button);
    // After AddButton, which applies the tool bar's image list (none here) to the button.
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    return button;
}

void TfrmVRPreview::createControls()
{
    setObjectName(QStringLiteral("frmVRPreview"));
    SetCaption(QStringLiteral("凭证预览"));
    Font()->SetName(QStringLiteral("宋体"));
    Font()->SetSize(12);
    ToolBar1 = new TToolBar(this, this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->SetFlat(true);
    btnZoomToPage = addButton("btnZoomToPage", QStringLiteral("显示整页"), QStyle::SP_TitleBarMaxButton);
    btnZoomToWidth = addButton("btnZoomToWidth", QStringLiteral("显示页宽"), QStyle::SP_ToolBarHorizontalExtensionButton);
    lblScale = new TLabel(this, ToolBar1);
    lblScale->setObjectName(QStringLiteral("lblScale"));
    lblScale->SetCaption(QStringLiteral("缩放比率(%)"));
    ToolBar1->addWidget(lblScale);
    cboZoom = new TComboBox(this, ToolBar1);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->SetStyle(TComboBox::csDropDown);
    // Items run from the largest zoom down, the first being kPreviewZoomHighest and the last
    // kPreviewZoomLowest; selectZoomItem finds them by their text.
    cboZoom->SetItems({"200", "150", "100", "75", "50", "20"});
    ToolBar1->addWidget(cboZoom);
    btnPrint = addButton("btnPrint", QStringLiteral("打印"), QStyle::SP_DialogSaveButton);
    btnFirstPage = addButton("btnFirstPage", QStringLiteral("第一页"), QStyle::SP_MediaSkipBackward);
    btnPreviousPage = addButton("btnPreviousPage", QStringLiteral("上一页"), QStyle::SP_MediaSeekBackward);
    lblPageNo = new TLabel(this, ToolBar1);
    lblPageNo->setObjectName(QStringLiteral("lblPageNo"));
    lblPageNo->SetCaption(QStringLiteral("页次"));
    ToolBar1->addWidget(lblPageNo);
    edtPageNo = new TEdit(this, ToolBar1);
    edtPageNo->setObjectName(QStringLiteral("edtPageNo"));
    edtPageNo->setFixedWidth(60);
    ToolBar1->addWidget(edtPageNo);
    btnNextPage = addButton("btnNextPage", QStringLiteral("下一页"), QStyle::SP_MediaSeekForward);
    btnLastPage = addButton("btnLastPage", QStringLiteral("最后一页"), QStyle::SP_MediaSkipForward);

    // The export menu hangs off btnSaveBMP as its drop-down menu; the fax menu stays empty until
    // SetupSending fills it.
    pmuSaveBMP = new TPopupMenu(this, this);
    pmuSaveBMP->setObjectName(QStringLiteral("pmuSaveBMP"));
    const auto addItem = [this](TPopupMenu* menu, const char* name, const QString& caption) {
        auto* item = new TMenuItem(this, menu);
        item->setObjectName(QString::fromLatin1(name));
        item->SetCaption(caption);
        menu->Add(item);
        return item;
    };
    pmBMP = addItem(pmuSaveBMP, "pmBMP", QStringLiteral("转出成 .BMP档"));
    pmGIF = addItem(pmuSaveBMP, "pmGIF", QStringLiteral("转出成 .GIF档"));
    pmJPG = addItem(pmuSaveBMP, "pmJPG", QStringLiteral("转出成 .JPG档"));
    pmPDF = addItem(pmuSaveBMP, "pmPDF", QStringLiteral("转出成 .PDF档"));
    pmAllPDF = addItem(pmuSaveBMP, "pmAllPDF", QStringLiteral("全部页面转出成可搜索的 .PDF档"));
    btnSaveBMP = addButton("btnSaveBMP", QStringLiteral("导出图片"), QStyle::SP_DriveHDIcon);
    btnSaveBMP->SetStyle(TToolButton::tbsDropDown);
    btnSaveBMP->SetDropdownMenu(pmuSaveBMP);
    btnExit = addButton("btnExit", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    btnEmail = addButton("btnEmail", QString(), QStyle::SP_DialogYesButton);
    btnEmail->SetCaption(QStringLiteral("E-Mail"));
    PopupmenuSendFax = new TPopupMenu(this, this);
    PopupmenuSendFax->setObjectName(QStringLiteral("PopupmenuSendFax"));
    btnFax = addButton("btnFax", QString(), QStyle::SP_ComputerIcon);
    btnFax->SetCaption(QStringLiteral("Fax"));
    btnFax->SetStyle(TToolButton::tbsDropDown);
    btnFax->SetDropdownMenu(PopupmenuSendFax);

    QRPreview = new TQRPreview(this);
    QRPreview->setObjectName(QStringLiteral("QRPreview"));
    StatusBar = new TStatusBar(this, this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // Panel 0 holds "page / count" from refreshPagePosition, panel 1 the paper description from
    // SetReport.
    StatusBar->SetPanels({QString(), QStringLiteral(" 纸张格式 : ")});
    StatusBar->SetPanelWidth(0, 40);
    StatusBar->setMinimumHeight(fontMetrics().height() + 6);

    moPaperSize = new TMemo(this, this);
    moPaperSize->setObjectName(QStringLiteral("moPaperSize"));
    moPaperSize->SetLines(listOf(kPaperSizes));
    moPaperSize->SetVisible(false);
    moUnits = new TMemo(this, this);
    moUnits->setObjectName(QStringLiteral("moUnits"));
    moUnits->SetLines(listOf(kUnits));
    moUnits->SetVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(QRPreview, 1);
    layout->addWidget(StatusBar);
}

void TfrmVRPreview::bindHandlers()
{
    OnClose = [this](QObject* s) { FormClose(s); };
    btnZoomToPage->OnClick = [this](QObject* s) { btnZoomToPageClick(s); };
    btnZoomToWidth->OnClick = [this](QObject* s) { btnZoomToWidthClick(s); };
    // A list choice goes through ZoomOfChoice, while leaving the box applies typed text through
    // ZoomOfEntry and its 20..200 clamp.
    cboZoom->OnSelect = [this](QObject* s) { cboZoomClick(s); };
    cboZoom->OnExit = [this](QObject* s) { cboZoomExit(s); };
    cboZoom->OnKeyPress = [this](QObject* s, QChar& key) { cboZoomKeyPress(s, key); };
    cboZoom->OnKeyDown = [this](QObject* s, int& key, int shift) { cboZoomKeyDown(s, key, shift); };
    btnFirstPage->OnClick = [this](QObject* s) { btnFirstPageClick(s); };
    btnPreviousPage->OnClick = [this](QObject* s) { btnPreviousPageClick(s); };
    btnNextPage->OnClick = [this](QObject* s) { btnNextPageClick(s); };
    btnLastPage->OnClick = [this](QObject* s) { btnLastPageClick(s); };
    edtPageNo->OnExit = [this](QObject* s) { edtPageNoExit(s); };
    edtPageNo->OnKeyPress = [this](QObject* s, QChar& key) { edtPageNoKeyPress(s, key); };
    connect(QRPreview, &TQRPreview::pageAvailable, this, &TfrmVRPreview::QRPreviewPageAvailable);
    btnPrint->OnClick = [this](QObject* s) { btnPrintClick(s); };
    btnExit->OnClick = [this](QObject* s) { btnExitClick(s); };
    btnEmail->OnClick = [this](QObject* s) { btnEmailClick(s); };
    btnFax->OnClick = [this](QObject* s) { btnFaxClick(s); };
    pmBMP->OnClick = [this](QObject* s) { pmBMPClick(s); };
    pmGIF->OnClick = [this](QObject* s) { pmGIFClick(s); };
    pmJPG->OnClick = [this](QObject* s) { pmJPGClick(s); };
    pmPDF->OnClick = [this](QObject* s) { pmPDFClick(s); };
    pmAllPDF->OnClick = [this](QObject* s) { pmAllPDFClick(s); };
}

void TfrmVRPreview::FormCreate(QObject* sender)
{
    TVyForm::FormCreate(sender);
    // Zoom comes before the page so refreshPagePosition finds 100 already selected; GoToPage(0)
    // clamps to page 1 when pages exist and otherwise shows the empty state.
    SetZoom(100);
    GoToPage(0);
    setWindowState(windowState() | Qt::WindowMaximized);
    // The export button starts visible; Ctrl+F11 in the zoom box toggles it.
    setToolVisible(btnSaveBMP, true);
}

void TfrmVRPreview::setToolVisible(TToolButton* button, bool visible)
{
    // widgetForAction finds the action the tool bar created when the button was added; without
    // that action the button's own flag is used alone.
    for (QAction* action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == button)
            action->setVisible(visible);
    button->SetVisible(visible);
}

bool TfrmVRPreview::toolVisible(TToolButton* button) const
{
    for (QAction* action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == button)
            return action->isVisible();
    return button->Visible();
}

void TfrmVRPreview::SetReport(TQuickRep* report, TPreviewOwner owner)
{
    report_ = report;
    owner_ = std::move(owner);
    // A null report detaches the view from any store and leaves the paper text unchanged.
    TQRPrinter* store = report_ ? report_->printer() : nullptr;
    if (store)
        store->setShowingPreview(true);
    QRPreview->setPrinter(store);
    if (report_)
        StatusBar->SetPanelText(1, vyk::PaperDescription(*report_, moPaperSize->Lines(), moUnits->Lines()));
    // Page 1 is clamped to the store's page count, or gives the empty state when there are no
    // pages.
    GoToPage(1);
}

void TfrmVRPreview::FormClose(QObject*)
{
    if (report_)
        report_->printer()->setShowingPreview(false);
}

void TfrmVRPreview::FormDestroy(QObject*)
{
    if (TQRPrinter* store = QRPreview->printer()) {
        store->closePreview();
        QRPreview->setPrinter(nullptr);
    }
}

// ---- page position and zoom ----

void TfrmVRPreview::refreshPagePosition()
{
    // Every page change starts at the top-left of the page.
    QRPreview->horizontalScrollBar()->setValue(0);
    QRPreview->verticalScrollBar()->setValue(0);
    const int count = QRPreview->pageCount();
    const int page = QRPreview->pageNumber();
    // With no pages all paging buttons are disabled, the count panel is cleared and the entry
    // shows 0.
    if (count == 0) {
        for (TToolButton* b : {btnFirstPage, btnPreviousPage, btnNextPage, btnLastPage})
            b->SetEnabled(false);
        StatusBar->SetPanelText(0, QString());
        edtPageNo->SetText(QStringLiteral("0"));
        return;
    }
    // For page 3 of 7 the panel shows "3 / 7" and all four paging buttons are enabled; on page 7
    // Next and Last are disabled.
    StatusBar->SetPanelText(0, QStringLiteral("%1 / %2").arg(page).arg(count));
    edtPageNo->SetText(QString::number(page));
    selectZoomItem(QRPreview->zoom());
    btnFirstPage->SetEnabled(page > 1);
    btnPreviousPage->SetEnabled(page > 1);
    btnNextPage->SetEnabled(page < count);
    btnLastPage->SetEnabled(page < count);
}

void TfrmVRPreview::selectZoomItem(int zoom)
{
    // For 75 the item at index 3 is selected; a fitted zoom like 83 has no item, so index -1
    // clears the selection and the text shows 83.
    const int index = cboZoom->Items().indexOf(QString::number(zoom));
    cboZoom->SetItemIndex(index);
    if (index < 0)
        cboZoom->SetText(QString::number(zoom));  // a fitted zoom shows as typed
}

void TfrmVRPreview::SetZoom(int zoom)
{
    // The box is rewritten even when the zoom is unchanged, so typed "300" while already at 200
    // shows "200" again.
    selectZoomItem(zoom);
    if (zoom == QRPreview->zoom())
        return;
    QRPreview->horizontalScrollBar()->setValue(0);
    QRPreview->verticalScrollBar()->setValue(0);
    QRPreview->setZoom(zoom);
}

void TfrmVRPreview::GoToPage(int page)
{
    const int count = QRPreview->pageCount();
    // With 7 pages, 0 becomes 1 and 9 becomes 7; with none the view is left as it is and only the
    // display is refreshed.
    if (count > 0)
        QRPreview->setPageNumber(std::clamp(page, 1, count));
    refreshPagePosition();
}

void TfrmVRPreview::btnZoomToPageClick(QObject*)
{
    // Pending events run before the fit is computed; the fitted zoom is then written back into the
    // zoom box, as in the page-width handler below.
    QCoreApplication::processEvents();
    QRPreview->zoomToFit();
    selectZoomItem(QRPreview->zoom());
}

void TfrmVRPreview::btnZoomToWidthClick(QObject*)
{
    QCoreApplication::processEvents();
    QRPreview->zoomToWidth();
    selectZoomItem(QRPreview->zoom());
}

void TfrmVRPreview::cboZoomClick(QObject*)
{
    SetZoom(vyk::ZoomOfChoice(cboZoom->Text()));
}

void TfrmVRPreview::cboZoomExit(QObject*)
{
    // Typed "500" becomes 200 and "abc" 100 before SetZoom.
    SetZoom(vyk::ZoomOfEntry(cboZoom->Text()));
}

void TfrmVRPreview::moveFocusOnReturn(QChar& key)
{
    if (key != QChar(u'\r'))
        return;
    // A null key swallows the Return, and moving focus on lets the control's exit handler apply
    // the typed value.
    key = QChar();
    focusNextChild();
}

void TfrmVRPreview::cboZoomKeyPress(QObject*, QChar& key)
{
    moveFocusOnReturn(key);
}

void TfrmVRPreview::cboZoomKeyDown(QObject*, int& key, int shift)
{
    // Only Ctrl+F11 acts: it flips the export button's current visibility.
    if (key == kVirtualKeyF11 && (shift & ssCtrl))
        setToolVisible(btnSaveBMP, !toolVisible(btnSaveBMP));
}

void TfrmVRPreview::btnFirstPageClick(QObject*)
{
    GoToPage(1);
}

void TfrmVRPreview::btnPreviousPageClick(QObject*)
{
    // On page 1 this asks for page 0, which GoToPage clamps back to 1.
    GoToPage(QRPreview->pageNumber() - 1);
}

void TfrmVRPreview::btnNextPageClick(QObject*)
{
    GoToPage(QRPreview->pageNumber() + 1);
}

void TfrmVRPreview::btnLastPageClick(QObject*)
{
    GoToPage(QRPreview->pageCount());
}

void TfrmVRPreview::edtPageNoExit(QObject*)
{
    // Text that is not a whole number keeps the current page; "99" with 7 pages goes to page 7.
    GoToPage(vyk::PageOfEntry(edtPageNo->Text(), QRPreview->pageNumber()));
}

void TfrmVRPreview::edtPageNoKeyPress(QObject*, QChar& key)
{
    moveFocusOnReturn(key);
}

void TfrmVRPreview::QRPreviewPageAvailable(int)
{
    refreshPagePosition();
}

// ---- printing, closing, sending ----

void TfrmVRPreview::btnPrintClick(QObject*)
{
    if (!report_)
        return;
    // The owner is told output mode 1 before the printer is chosen.
    if (owner_.setOutputMode)
        owner_.setOutputMode(1);
    raise();
    activateWindow();
    TQRPrinter& store = *report_->printer();
    // Printing follows only when a printer was chosen and the report's tag is 0; a cancelled
    // dialog prints nothing.
    if (vyk::ChoosePrinter(store, this) && report_->tag() == 0)
        vyk::PrintOnStorePrinter(store, this);
}

void TfrmVRPreview::btnExitClick(QObject*)
{
    Close();
}

void TfrmVRPreview::btnEmailClick(QObject*)
{
    // E-mail is send type 1 with GIF pictures and no fax caption.
    if (owner_.sendFromPreview)
        owner_.sendFromPreview(1, vyk::pkGif, QString());
}

void TfrmVRPreview::btnFaxClick(QObject*)
{
    // The fax button sends to the first server in the menu; with no server listed it does nothing.
    if (PopupmenuSendFax->Count() > 0 && owner_.sendFromPreview)
        owner_.sendFromPreview(2, vyk::pkJpg, PopupmenuSendFax->Items(0)->Caption());
}

void TfrmVRPreview::addFaxServer(const QString& caption)
{
    auto* item = new TMenuItem(this, PopupmenuSendFax);
    item->SetCaption(caption);
    // Each item captures itself, so a click sends to the server named in its own caption.
    item->OnClick = [this, item](QObject*) {
        if (owner_.sendFromPreview)
            owner_.sendFromPreview(2, vyk::pkJpg, item->Caption());
    };
    PopupmenuSendFax->Add(item);
}

void TfrmVRPreview::SetupSending(int sendType)
{
    // The test sendType > 0 keeps negative values from setting bits: 1 is e-mail only, 2 fax only,
    // 3 both.
    const bool email = sendType > 0 && (sendType & 1);
    const bool fax = sendType > 0 && (sendType & 2);
    btnEmail->SetEnabled(email);
    setToolVisible(btnEmail, email);
    btnFax->SetEnabled(fax);
    setToolVisible(btnFax, fax);
    if (!fax)
        return;
    // Any std::exception while creating or querying the client disables both buttons while leaving
    // them visible; items added before the failure stay in the menu.
    try {
        const vyk::DispatchPtr client = vyk::CreateOleObject("VYKFAX.APP");
        client->call("RefreshFaxServerInfo");
        const int count = client->call("FaxServerCount").toInt();
        for (int i = 0; i < count; ++i) {
            std::vector<vyk::Variant> args{vyk::Variant(i), vyk::Variant(), vyk::Variant()};
            // GetFaxServerInfo writes into args[1] and args[2] through the reference call; the
            // caption becomes "<args[1]>(<args[2]>)".
            client->callRef("GetFaxServerInfo", args);
            // The server's name is data: it follows the display language's conversion.
            const vyk::Variant name = VyConverter()->ConvertDataString(args[1]);
            addFaxServer(QString::fromStdString(name.toString()) + u'(' +
                         QString::fromStdString(args[2].toString()) + u')');
        }
    } catch (const std::exception&) {
        // Without the fax client the window opens without sending.
        btnEmail->SetEnabled(false);
        btnFax->SetEnabled(false);
    }
}

// ---- export ----

bool TfrmVRPreview::makeExportFolder(QString& folder)
{
    folder = vyk::ExportFolder(owner_.clientRoot, owner_.userId);
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (QDir().mkpath(folder))
        return true;
    MessageDlg(languageText("sCreateDirError", QStringLiteral("创建目录失败：")) + folder,
               TMsgDlgType::mtError, mbOK, {}, this);
    return false;
}

void TfrmVRPreview::offerToOpen(const QString& folder, const QStringList& files)
{
    QString question = languageText("sOpenDoc", QStringLiteral("转出文件为：%s\r\r是否打开文件？"));
    // %s becomes the folder and each \r a line break, so the folder shows on its own line.
    question.replace(QStringLiteral("%s"), folder).replace(u'\r', u'\n');
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo, {}, this) != mrYes)
        return;
    for (const QString& file : files)
        if (QFileInfo::exists(file))  // a picture that failed is not opened
            QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void TfrmVRPreview::ExportCurrentPage(int kind)
{
    // Page 0 means the view shows nothing, so there is nothing to export.
    if (!report_ || QRPreview->pageNumber() < 1)
        return;
    QString folder;
    if (!makeExportFolder(folder))
        return;
    const QString base = vyk::ExportBase(folder, owner_.programId, QDateTime::currentDateTime());
    // The owner's counter, when given, bounds the range; otherwise the view's page count does.
    const int counter = owner_.pageCounter ? owner_.pageCounter() : QRPreview->pageCount();
    const vyk::TPictureRange range =
        vyk::ExportPictureRange(report_->pageStyle() == TQuickRep::HalfPage, QRPreview->pageNumber(), counter);
    QStringList files;
    // On half pages preview page 2 exports pictures 3 and 4 under the same base and timestamp.
    for (int i = range.first; i <= range.last; ++i) {
        // Without a renderer nothing is written, yet each name is still listed; offerToOpen skips
        // files that do not exist.
        if (owner_.renderPagePicture)
            owner_.renderPagePicture(vyk::ExportFileOf(base, i), kind, i);
        files << vyk::ExportFileOf(base, i) + u'.' + extensionOf(kind);
    }
    offerToOpen(folder, files);
}

void TfrmVRPreview::ExportAllPagesAsPdf()
{
    if (!report_)
        return;
    QString folder;
    if (!makeExportFolder(folder))
        return;
    const QString file = vyk::ExportBase(folder, owner_.programId, QDateTime::currentDateTime()) +
                         QStringLiteral(".pdf");
    TQRPrinter& store = *report_->printer();
    // On failure the store's own error text is shown and nothing is offered to open.
    if (!store.printToFile(file, TQRPrinter::Pdf)) {
        MessageDlg(store.lastError(), TMsgDlgType::mtError, mbOK, {}, this);
        return;
    }
    offerToOpen(folder, {file});
}

// Each picture item passes its kind to ExportCurrentPage; pmAllPDF writes every page into one file
// instead.
void TfrmVRPreview::pmBMPClick(QObject*)
{
    ExportCurrentPage(vyk::pkBmp);
}

void TfrmVRPreview::pmGIFClick(QObject*)
{
    ExportCurrentPage(vyk::pkGif);
}

void TfrmVRPreview::pmJPGClick(QObject*)
{
    ExportCurrentPage(vyk::pkJpg);
}

void TfrmVRPreview::pmPDFClick(QObject*)
{
    ExportCurrentPage(vyk::pkPdf);
}

void TfrmVRPreview::pmAllPDFClick(QObject*)
{
    ExportAllPagesAsPdf();
}
