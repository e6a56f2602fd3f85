/*
 * Tests the report preview window TfrmVRPreview end to end. The Preview fixture builds the form
 * and swaps the global message responder for one that records each request and returns a chosen
 * answer. It then shows a report whose page store holds test sheets; the owner callbacks record
 * output modes and rendered pictures and pass rendering on to RenderPagePicture. OpenedFiles takes
 * over the desktop's "file" URL handler, so tests can see which exported files would be opened.
 * Tests call the form's handlers directly or send key presses, then check captions, button states,
 * zoom, page position, exported files, messages and the send menus.
 */
#include "preview/VRPreviewF.h"

#include "PageSheets.h"
#include "engine/preview/QRPreview.h"
#include "platform/Dispatch.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/VclTypes.h"
#include "preview/PagePicture.h"
#include "preview/Printing.h"

#include <QDesktopServices>
#include <QDir>
#include <QPrinterInfo>
#include <QSignalSpy>
#include <QTest>
#include <QApplication>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Takes the files the desktop would open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // Registering for the "file" scheme sends QDesktopServices::openUrl calls for local files to
    // open() instead of the desktop. The destructor removes the handler so later tests are
    // unaffected.
    OpenedFiles() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList files;
public Q_SLOTS:
    void open(const QUrl& url) { files << url.toLocalFile(); }
};

// A preview of a report over `sheets` stored sheets, with message boxes answered and recorded.
struct Preview : ::testing::Test {
    TQuickRep rep;
    TfrmVRPreview form;
    std::vector<TMessageRequest> messages;
    // Every message box returns this value. It defaults to mrNo, so nothing is opened unless a
    // test sets mrYes.
    int answer = mrNo;
    // The responder that was in place before the fixture; the destructor restores it.
    TMessageResponder previous;
    std::vector<int> outputModes;
    std::vector<std::pair<QString, int>> rendered;  // (file, picture number)
    // The value the owner's pageCounter callback reports. Tests change it after show() to model a
    // last sheet that holds fewer report pages.
    int pageCounter = 0;
    // Export folders are created under this temporary directory, which is passed to the owner as
    // the client root.
    QTemporaryDir root;

    Preview()
    {
        // AfterConstruction runs before anything else touches the form; tests that build their own
        // window call it as well.
        form.AfterConstruction();
        previous = SetMessageResponder([this](const TMessageRequest& r) {
            messages.push_back(r);
            return answer;
        });
    }
    ~Preview() override { SetMessageResponder(previous); }

    // With halfPage each stored sheet counts as two report pages, so pageCounter starts at twice
    // the number of sheets.
    void show(int sheets, bool halfPage = false)
    {
        rep.setPageStyle(halfPage ? TQuickRep::HalfPage : TQuickRep::NoPageStyle);
        fillStore(rep, sheets);
        pageCounter = halfPage ? 2 * sheets : sheets;
        // The owner carries user "DS" and program "TARN52", which later show up in the export
        // folder and file names.
        TPreviewOwner owner;
        owner.clientRoot = root.path();
        owner.userId = "DS";
        owner.programId = "TARN52";
        owner.pageCounter = [this] { return pageCounter; };
        owner.setOutputMode = [this](int mode) { outputModes.push_back(mode); };
        owner.renderPagePicture = [this](const QString& file, int kind, int n) {
            rendered.emplace_back(file, n);
            vyk::TPagePictureSettings settings;
            return vyk::RenderPagePicture(rep, settings, file, kind, n);
        };
        form.SetReport(&rep, owner);
    }

    // Enabled states of the first, previous, next and last buttons, in that order.
    std::vector<bool> pageButtons() const
    {
        return {form.btnFirstPage->Enabled(), form.btnPreviousPage->Enabled(), form.btnNextPage->Enabled(),
                form.btnLastPage->Enabled()};
    }
};

}  // namespace

TEST_F(Preview, ControlsCarryTheirCaptionsAndHints)
{
    EXPECT_EQ(form.Caption(), QString::fromUtf8("凭证预览"));
    const std::pair<TControl*, const char*> hints[] = {
        {form.btnZoomToPage, "显示整页"}, {form.btnZoomToWidth, "显示页宽"}, {form.btnPrint, "打印"},
        {form.btnFirstPage, "第一页"}, {form.btnPreviousPage, "上一页"}, {form.btnNextPage, "下一页"},
        {form.btnLastPage, "最后一页"}, {form.btnSaveBMP, "导出图片"}, {form.btnExit, "退出"},
    };
    for (const auto& [control, hint] : hints) {
        SCOPED_TRACE(hint);
        EXPECT_EQ(control->Hint(), QString::fromUtf8(hint));
        // Each control's widget must also be found through FindComponent by its object name.
        EXPECT_EQ(form.FindComponent(control->widget()->objectName()), control->widget());
    }
    EXPECT_EQ(form.lblScale->Caption(), QString::fromUtf8("缩放比率(%)"));
    EXPECT_EQ(form.lblPageNo->Caption(), QString::fromUtf8("页次"));
    EXPECT_EQ(form.cboZoom->Items(), QStringList({"200", "150", "100", "75", "50", "20"}));
    const std::pair<TMenuItem*, const char*> items[] = {
        {form.pmBMP, "转出成 .BMP档"}, {form.pmGIF, "转出成 .GIF档"}, {form.pmJPG, "转出成 .JPG档"},
        {form.pmPDF, "转出成 .PDF档"}};
    for (const auto& [item, caption] : items)
        EXPECT_EQ(item->Caption(), QString::fromUtf8(caption));
    // The hidden paper-size memo holds 28 names with "Letter" at index 1.
    EXPECT_EQ(form.moPaperSize->Lines().size(), 28);
    EXPECT_EQ(form.moPaperSize->Lines().value(1), "Letter");
    EXPECT_EQ(form.moUnits->Lines(), QStringList({"MM", "Inches", "Pixels", "Characters", "Native"}));
    EXPECT_FALSE(form.moPaperSize->Visible());
    EXPECT_TRUE(form.btnSaveBMP->Visible());
    EXPECT_EQ(form.QRPreview->zoom(), 100);
}

TEST_F(Preview, PaperDescriptionOfTheStandardPage)
{
    show(1);
    EXPECT_EQ(form.StatusBar->Panels().value(1), QString::fromUtf8(" 纸张格式 : Letter ( 279.4 x 215.9 / MM ) "));
}

TEST_F(Preview, PagePositionAndButtonStates)
{
    show(3);
    // With three pages the status panel reads "1 / 3", and at the start only next and last are
    // enabled.
    EXPECT_EQ(form.StatusBar->Panels().value(0), "1 / 3");
    EXPECT_EQ(form.edtPageNo->Text(), "1");
    EXPECT_EQ(pageButtons(), std::vector<bool>({false, false, true, true}));

    struct Step {
        const char* name;
        std::function<void()> act;
        int page;
        std::vector<bool> buttons;
    };
    const auto typePage = [this](const char* text) {
        return [this, text] {
            form.edtPageNo->SetText(text);
            form.edtPageNoExit(nullptr);
        };
    };
    // Steps run in order on the same form, each starting from the page the previous one left.
    // Typing 7 clamps to the last page, 3; typing 0 goes to the first page; text that is not a
    // number keeps page 2.
    const Step steps[] = {
        {"next", [this] { form.btnNextPageClick(nullptr); }, 2, {true, true, true, true}},
        {"last", [this] { form.btnLastPageClick(nullptr); }, 3, {true, true, false, false}},
        {"previous", [this] { form.btnPreviousPageClick(nullptr); }, 2, {true, true, true, true}},
        {"first", [this] { form.btnFirstPageClick(nullptr); }, 1, {false, false, true, true}},
        {"page 7 typed", typePage("7"), 3, {true, true, false, false}},
        {"page 0 typed", typePage("0"), 1, {false, false, true, true}},
        {"page 2 typed", typePage("2"), 2, {true, true, true, true}},
        {"no number stays", typePage("x"), 2, {true, true, true, true}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(form.QRPreview->pageNumber(), s.page);
        EXPECT_EQ(form.edtPageNo->Text(), QString::number(s.page));
        EXPECT_EQ(form.StatusBar->Panels().value(0), QString("%1 / 3").arg(s.page));
        EXPECT_EQ(pageButtons(), s.buttons);
    }
}

TEST_F(Preview, WithoutPagesNavigationIsOffAndThePageReadsZero)
{
    // With no pages all four buttons are off, the entry shows 0 and the panel is blank. A typed
    // page is discarded and the entry goes back to "0".
    show(0);
    EXPECT_EQ(pageButtons(), std::vector<bool>(4, false));
    EXPECT_EQ(form.edtPageNo->Text(), "0");
    EXPECT_EQ(form.StatusBar->Panels().value(0), "");
    form.edtPageNo->SetText("3");
    form.edtPageNoExit(nullptr);
    EXPECT_EQ(form.edtPageNo->Text(), "0");
}

TEST_F(Preview, ZoomRules)
{
    show(1);
    struct Case {
        const char* typed;
        int zoom, item;
    };
    // Typed values are clamped as ZoomOfEntry does, and the combo selects the matching list item:
    // 200 is item 0, 20 is item 5, the fallback 100 is item 2, and 75 is item 3.
    for (const Case c : {Case{"500", 200, 0}, Case{"5", 20, 5}, Case{"abc", 100, 2}, Case{"75", 75, 3}}) {
        SCOPED_TRACE(c.typed);
        form.cboZoom->SetText(c.typed);
        form.cboZoomExit(nullptr);
        EXPECT_EQ(form.QRPreview->zoom(), c.zoom);
        EXPECT_EQ(form.cboZoom->ItemIndex(), c.item);
    }
    // Picking item 1 and firing the click handler applies 150 from the list.
    form.cboZoom->SetItemIndex(1);
    form.cboZoomClick(nullptr);
    EXPECT_EQ(form.QRPreview->zoom(), 150);

    // Fit to page and fit to width depend on the window's size, so the form is sized and shown
    // first. On this 900 x 700 window fitting the width gives a larger zoom than fitting the page,
    // and the combo text follows each result.
    form.resize(900, 700);
    form.show();
    form.btnZoomToPageClick(nullptr);
    const int fit = form.QRPreview->zoom();
    EXPECT_NE(fit, 150);
    EXPECT_EQ(form.cboZoom->Text(), QString::number(fit));
    form.btnZoomToWidthClick(nullptr);
    EXPECT_GT(form.QRPreview->zoom(), fit);
    EXPECT_EQ(form.cboZoom->Text(), QString::number(form.QRPreview->zoom()));
}

TEST_F(Preview, CtrlF11InTheZoomBoxTogglesTheExportButton)
{
    // Key presses reach the combo only when the window is active and the combo has focus; they are
    // sent to whatever widget actually holds the focus.
    form.setWindowState(Qt::WindowNoState);
    form.resize(1200, 600);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.cboZoom->setFocus();
    QWidget* typing = QApplication::focusWidget();
    const auto exportShown = [this] { return !form.btnSaveBMP->isHidden(); };
    // The export button starts out visible and plain F11 leaves it so; each Ctrl+F11 toggles it.
    QTest::keyClick(typing, Qt::Key_F11);
    EXPECT_TRUE(exportShown());
    QTest::keyClick(typing, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_FALSE(exportShown());
    QTest::keyClick(typing, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(exportShown());
}

TEST_F(Preview, ReturnInAnEntryMovesOnAndAppliesIt)
{
    show(3);
    form.setWindowState(Qt::WindowNoState);
    form.resize(1200, 600);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct Case {
        QWidget* entry;
        const char* typed;
        std::function<int()> applied;
        int expected;
    };
    const Case cases[] = {
        {form.cboZoom, "500", [this] { return form.QRPreview->zoom(); }, 200},
        {form.edtPageNo, "3", [this] { return form.QRPreview->pageNumber(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        c.entry->setFocus();
        QWidget* typing = QApplication::focusWidget();
        // Focus may land on a child of the entry, such as an editable combo's line edit.
        ASSERT_TRUE(typing == c.entry || c.entry->isAncestorOf(typing));
        // Ctrl+A selects the old text so the typed value replaces it. Return then applies the
        // value (500 is clamped to 200; page 3 is shown) and moves focus out of the entry.
        QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typing, c.typed);
        QTest::keyClick(typing, Qt::Key_Return);
        EXPECT_EQ(c.applied(), c.expected);
        QWidget* now = QApplication::focusWidget();
        EXPECT_FALSE(now == c.entry || c.entry->isAncestorOf(now));
    }
}

TEST_F(Preview, ExportOfAHalfPageWritesItsTwoPicturesAndOpensThemOnYes)
{
    show(2, true);
    // Two half-page sheets can hold four report pages. With the counter at 3, preview page 2
    // covers only picture 3.
    pageCounter = 3;  // the second sheet holds one report page
    form.btnNextPageClick(nullptr);
    answer = mrYes;
    OpenedFiles opened;
    // The export renders into c_data/DS under the root, with a timestamped TARN52_ base and the
    // picture number in three digits. One question names the folder, and on Yes the written file,
    // with ".bmp" added, is handed to the desktop.
    form.pmBMPClick(nullptr);

    const QString folder = root.filePath("c_data/DS");
    ASSERT_EQ(rendered.size(), 1u);
    EXPECT_EQ(rendered[0].second, 3);
    EXPECT_TRUE(rendered[0].first.startsWith(folder + "/TARN52_"));
    EXPECT_TRUE(rendered[0].first.endsWith("003"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8("转出文件为：%1\n\n是否打开文件？").arg(folder));
    EXPECT_EQ(messages[0].buttons, mbYes | mbNo);
    EXPECT_EQ(opened.files, QStringList({rendered[0].first + ".bmp"}));

    rendered.clear();
    // With four report pages the same preview page yields pictures 3 and 4, and answering No opens
    // nothing.
    pageCounter = 4;
    answer = mrNo;
    opened.files.clear();
    form.pmGIFClick(nullptr);
    ASSERT_EQ(rendered.size(), 2u);
    EXPECT_EQ(rendered[0].second, 3);
    EXPECT_EQ(rendered[1].second, 4);
    EXPECT_TRUE(opened.files.isEmpty());
}

TEST_F(Preview, FilesThatFailedAreNotOpened)
{
    show(1);
    // Sets the report up again with an owner that has no user id and whose renderer records each
    // call and always fails.
    TPreviewOwner owner;
    owner.clientRoot = root.path();
    owner.pageCounter = [] { return 1; };
    owner.renderPagePicture = [this](const QString& file, int, int n) {
        rendered.emplace_back(file, n);
        return false;
    };
    form.SetReport(&rep, owner);
    answer = mrYes;
    OpenedFiles opened;
    form.pmJPGClick(nullptr);
    ASSERT_EQ(rendered.size(), 1u);
    EXPECT_EQ(messages.size(), 1u);  // the question is still asked
    // Nothing is opened even though the answer is Yes, because the only picture failed.
    EXPECT_TRUE(opened.files.isEmpty());
}

TEST_F(Preview, AllPagesAsOneSearchablePdf)
{
    show(3);
    answer = mrYes;
    OpenedFiles opened;
    // On Yes the single PDF of all pages is opened; the test reads its first bytes to check the
    // "%PDF-" header.
    form.pmAllPDFClick(nullptr);
    ASSERT_EQ(opened.files.size(), 1);
    EXPECT_TRUE(opened.files[0].endsWith(".pdf"));
    QFile pdf(opened.files[0]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(Preview, AFolderThatCannotBeMadeIsReported)
{
    show(1);
    TPreviewOwner owner;
    // A client root under /proc, where no directory can be created, makes creating the export
    // folder fail.
    owner.clientRoot = "/proc/no-such-client";
    owner.userId = "DS";
    owner.renderPagePicture = [this](const QString& file, int, int n) {
        rendered.emplace_back(file, n);
        return true;
    };
    form.SetReport(&rep, owner);
    form.pmBMPClick(nullptr);
    // When the folder cannot be made, no picture is rendered, and a single error message names the
    // full folder path.
    EXPECT_TRUE(rendered.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8("创建目录失败：/proc/no-such-client/c_data/DS"));
    EXPECT_EQ(messages[0].type, TMsgDlgType::mtError);
}

namespace {

// A fax client with two servers.
class FakeFaxClient : public vyk::DispatchObject {
public:
    // The dispatch object answers by method name and reports two servers. GetFaxServerInfo writes
    // a name and an address into its second and third arguments: the Main pair for index 0 and the
    // Branch pair for any other index.
    FakeFaxClient() : DispatchObject("FakeFaxClient")
    {
        addMethod("RefreshFaxServerInfo", [](Args&) { return vyk::Variant(); });
        addMethod("FaxServerCount", [](Args&) { return vyk::Variant(2); });
        addMethod("GetFaxServerInfo", [](Args& a) {
            const int i = a[0].toInt();
            a[1] = vyk::Variant(i == 0 ? "Main" : "Branch");
            a[2] = vyk::Variant(i == 0 ? "127.0.0.1" : "fax.branch");
            return vyk::Variant();
        });
    }
};

}  // namespace

TEST_F(Preview, SendButtonsFollowTheSendType)
{
    struct Case {
        int sendType;
        bool email, fax;
    };
    // The fake client is registered as "VYKFAX.APP" only for the loop and removed afterwards, so
    // later tests see no fax client.
    vyk::ClassRegistry::instance().registerClass("VYKFAX.APP", [] { return std::make_shared<FakeFaxClient>(); });
    // In these cases send type 1 shows e-mail, 2 shows fax and 3 shows both, while 0 and -1 show
    // neither. The fax menu gets one item per server only when fax is shown.
    for (const Case c : {Case{0, false, false}, Case{-1, false, false}, Case{1, true, false}, Case{2, false, true},
                         Case{3, true, true}}) {
        SCOPED_TRACE(c.sendType);
        TfrmVRPreview window;
        window.AfterConstruction();
        window.SetupSending(c.sendType);
        EXPECT_EQ(window.btnEmail->Visible(), c.email);
        EXPECT_EQ(window.btnEmail->Enabled(), c.email);
        EXPECT_EQ(window.btnFax->Visible(), c.fax);
        EXPECT_EQ(window.btnFax->Enabled(), c.fax);
        EXPECT_EQ(window.PopupmenuSendFax->Count(), c.fax ? 2 : 0);
    }
    vyk::ClassRegistry::instance().unregisterClass("VYKFAX.APP");
}

TEST_F(Preview, FaxMenuSendsThroughTheChosenServer)
{
    vyk::ClassRegistry::instance().registerClass("VYKFAX.APP", [] { return std::make_shared<FakeFaxClient>(); });
    std::vector<std::tuple<int, int, QString>> sent;
    TPreviewOwner owner;
    owner.sendFromPreview = [&](int type, int kind, const QString& caption) {
        sent.emplace_back(type, kind, caption);
        return true;
    };
    form.SetReport(&rep, owner);
    form.SetupSending(3);
    // The two menu items remain after the class is unregistered right after SetupSending, so the
    // menu is filled during setup.
    vyk::ClassRegistry::instance().unregisterClass("VYKFAX.APP");
    ASSERT_EQ(form.PopupmenuSendFax->Count(), 2);
    EXPECT_EQ(form.PopupmenuSendFax->Items(1)->Caption(), "Branch(fax.branch)");
    form.PopupmenuSendFax->Items(1)->Click();
    form.btnFaxClick(nullptr);
    form.btnEmailClick(nullptr);
    using Sent = std::tuple<int, int, QString>;
    EXPECT_EQ(sent, (std::vector<Sent>{Sent{2, 1, "Branch(fax.branch)"}, Sent{2, 1, "Main(127.0.0.1)"}, Sent{1, 2, ""}}));
}

TEST_F(Preview, WithoutAFaxClientTheWindowOpensWithoutSending)
{
    // With no "VYKFAX.APP" class registered, setting up both ways still opens the window, but both
    // send buttons stay disabled.
    TfrmVRPreview window;
    window.AfterConstruction();
    window.SetupSending(3);
    EXPECT_FALSE(window.btnEmail->Enabled());
    EXPECT_FALSE(window.btnFax->Enabled());
}

TEST_F(Preview, PrintingSetsTheOutputModeAndReportsAMissingPrinter)
{
    // The test needs a machine with no printer. Printing then reports output mode 1 to the owner
    // and shows the no-printer message.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    show(1);
    form.btnPrintClick(nullptr);
    EXPECT_EQ(outputModes, std::vector<int>({1}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf16(vyk::kNoPrinterMessage));
}

TEST_F(Preview, ClosingTellsThePageStore)
{
    show(1);
    TQRPrinter& store = *rep.printer();
    // show() has put the store into preview mode.
    EXPECT_TRUE(store.showingPreview());
    QSignalSpy closed(&store, &TQRPrinter::previewClosed);
    {
        // A second window on the same report. Exiting turns showingPreview off at once, but
        // previewClosed is emitted only when the window is destroyed at the end of the block.
        TfrmVRPreview window;
        window.SetReport(&rep, {});
        window.show();
        window.btnExitClick(nullptr);
        EXPECT_FALSE(store.showingPreview());
        EXPECT_EQ(closed.count(), 0);
    }
    EXPECT_EQ(closed.count(), 1);
}

#include "PreviewWindowTest.moc"
