/*
 * Builds a voucher layout on the base format form and pages its records voucher by voucher. The
 * constructor adds four bands to QuickRep1, a header group, a detail band, a group footer and a
 * sign-off child band, with their labels, and wires their print events. Before each run it records
 * which labels are enabled as designed, counts every voucher's records through paging_ and stamps
 * the print date and time. During the run the header, detail and footer events ask paging_ for
 * page and line numbers, push overflowing records to the next page and enable the notes, sign-in
 * lines and next-page label page by page. The group footer's height is adjusted as lines print,
 * and paging_ reads it to accept or refuse each line.
 */
#include "format/VRFormat.h"

#include "engine/Bands.h"
#include "engine/DataSetLike.h"
#include "engine/Evaluator.h"
#include "engine/PageDescription.h"
#include "engine/QuickRep.h"
#include "engine/TextControls.h"
#include "services/LibStrs.h"

#include <QDate>
#include <QTime>

namespace {

// Controls parked this far left never print.
constexpr int kParkedLeft = -4600;
const QString kBandFont = QStringLiteral("宋体");

// The caption doubles as the hint; the height is 13 up to 9 pt and twice the point size above
// that, so 18 pt gives 36 and 12 pt gives 24.
TQRLabel* addLabel(TQRBand* band, const char* name, const QString& caption, int left, int top, int width,
                   int pointSize = 9)
{
    auto* label = new TQRLabel(band);
    label->setObjectName(QString::fromLatin1(name));
    label->setCaption(caption);
    label->setHint(caption);
    label->setGeometry(left, top, width, pointSize > 9 ? pointSize * 2 : 13);
    label->setFont(QFont(kBandFont, pointSize));
    return label;
}

// Parked labels are disabled, but stampPrintDateTime still fills their captions.
TQRLabel* addParked(TQRBand* band, const char* name, const QString& caption)
{
    TQRLabel* label = addLabel(band, name, caption, kParkedLeft, 0, 65);
    label->setEnabled(false);
    return label;
}

// Returns the same pointer typed as Band, so callers keep the derived type such as TQRGroup.
template <class Band>
Band* setUpBand(Band* band, const char* name, int tag, const QString& hint, int height)
{
    band->setObjectName(QString::fromLatin1(name));
    band->setTag(tag);
    band->setHint(hint);
    band->setHeight(height);
    return band;
}

}  // namespace

// The base constructor has already created QuickRep1, which buildSkeleton adds its bands to.
TfrmVRFormat::TfrmVRFormat(TComponent* owner, QWidget* parent) : TfrmVRBaseFmt(owner, parent)
{
    buildSkeleton();
}

TfrmVRFormat::~TfrmVRFormat() = default;

void TfrmVRFormat::buildSkeleton()
{
    // With HalfPage, linesPerPage counts on half the sheet length.
    QuickRep1->setPageStyle(TQuickRep::HalfPage);
    // Appends QRSTRINGSBAND1 and keeps the function names already there.
    QStringList functions = QuickRep1->functions();
    functions << QStringLiteral("QRSTRINGSBAND1");
    QuickRep1->setFunctions(functions);
    // All four bands and their members exist before the links below use them.
    buildHeader();
    buildDetail();
    buildFooter();
    buildSignOffBand();
    QRGroup->setFooterBand(QRGroupFooter);
    GroupFooterChildBand->setParentBand(QRGroupFooter);
    QuickRep1->setPageDetailBand(QRDetailBand);
    QuickRep1->setAttachedBand(QRGroupFooter);
    QuickRep1->setPageStartBand(QRGroup);
    QuickRep1->setPageEndBand(GroupFooterChildBand);
}

void TfrmVRFormat::buildHeader()
{
    // The bands are tagged 1 to 4 in page order: header, detail, footer, sign-off.
    QRGroup = setUpBand(new TQRGroup(QuickRep1), "QRGroup", 1, QStringLiteral("单头"), 153);
    lblCompany = addLabel(QRGroup, "lblCompany", QStringLiteral("公司名称"), 72, 0, 596, 18);
    QFont bold = lblCompany->font();
    bold.setBold(true);
    lblCompany->setFont(bold);
    lblCompany->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblVoucherName = addLabel(QRGroup, "lblVoucherName", QStringLiteral("单据名称"), 220, 40, 300, 12);
    lblVoucherName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblCreateDate1 = addLabel(QRGroup, "lblCreateDate1", QStringLiteral("制表日期"), 59, 53, 134);
    // The creation date prints in the owner's date kind and format through lblCreateDate1Print.
    lblCreateDate1->onPrint = [this](TQRPrintable* c, QString& t) { lblCreateDate1Print(c, t); };
    lblPageNo = addLabel(QRGroup, "lblPageNo", QStringLiteral("单据页数"), 661, 53, 18);
    lblPageNo->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblTotalPage = addLabel(QRGroup, "lblTotalPage", QStringLiteral("单据总页数"), 689, 53, 17);
    lblPrintDate1 = addParked(QRGroup, "lblPrintDate1", QStringLiteral("打印日期"));
    lblPrintTime1 = addParked(QRGroup, "lblPrintTime1", QStringLiteral("打印时间"));
    QRGroup->beforePrint = [this](TQRBand* b, bool& go) { QRGroupBeforePrint(b, go); };
}

void TfrmVRFormat::buildDetail()
{
    QRDetailBand = setUpBand(new TQRBand(TQRBand::Detail, QuickRep1), "QRDetailBand", 2, QStringLiteral("单身"), 47);
    lblSeq = addLabel(QRDetailBand, "lblSeq", QStringLiteral("项次"), 5, 4, 34);
    QRDetailBand->beforePrint = [this](TQRBand* b, bool& go) { QRDetailBandBeforePrint(b, go); };
    QRDetailBand->afterPrint = [this](TQRBand* b, bool printed, int stretch) {
        QRDetailBandAfterPrint(b, printed, stretch);
    };
}

void TfrmVRFormat::buildFooter()
{
    QRGroupFooter =
        setUpBand(new TQRBand(TQRBand::GroupFooter, QuickRep1), "QRGroupFooter", 3, QStringLiteral("单尾"), 144);
    lblNoData = addLabel(QRGroupFooter, "lblNoData", QStringLiteral("以下空白//"), 300, 2, 120);
    QRGroupFooter->beforePrint = [this](TQRBand* b, bool& go) { QRGroupFooterBeforePrint(b, go); };
}

void TfrmVRFormat::buildSignOffBand()
{
    GroupFooterChildBand =
        setUpBand(new TQRChildBand(QuickRep1), "GroupFooterChildBand", 4, QStringLiteral("页脚签核"), 119);
    lblNote1 = addLabel(GroupFooterChildBand, "lblNote1", QStringLiteral("备注1"), 8, 8, 705);
    lblNote2 = addLabel(GroupFooterChildBand, "lblNote2", QStringLiteral("备注2"), 8, 24, 705);
    lblNote3 = addLabel(GroupFooterChildBand, "lblNote3", QStringLiteral("备注3"), 8, 40, 705);
    lblSignIn1 = addLabel(GroupFooterChildBand, "lblSignIn1", QStringLiteral("签核栏1"), 8, 56, 705);
    lblSignIn2 = addLabel(GroupFooterChildBand, "lblSignIn2", QStringLiteral("签核栏2"), 8, 72, 705);
    lblSignIn3 = addLabel(GroupFooterChildBand, "lblSignIn3", QStringLiteral("签核栏3"), 8, 88, 705);
    lblCreateDate2 = addLabel(GroupFooterChildBand, "lblCreateDate2", QStringLiteral("制表日期"), 8, 103, 134);
    lblNextPage = addLabel(GroupFooterChildBand, "lblNextPage", QStringLiteral("接下页..."), 640, 103, 70);
    lblPrintDate2 = addParked(GroupFooterChildBand, "lblPrintDate2", QStringLiteral("打印日期"));
    lblPrintTime2 = addParked(GroupFooterChildBand, "lblPrintTime2", QStringLiteral("打印时间"));
}

void TfrmVRFormat::SetHeaderText(int kind, const QString& text)
{
    // Kinds 0 to 3 pick the voucher name, creation date, no-data and next-page labels, so kind 2
    // sets lblNoData; any other kind is ignored.
    TQRLabel* const labels[] = {lblVoucherName, lblCreateDate1, lblNoData, lblNextPage};
    if (kind >= 0 && kind < 4)
        labels[kind]->setCaption(text);
}

void TfrmVRFormat::setLines(const QStringList& lines, const std::array<TQRLabel*, 3>& labels)
{
    // All three labels are cleared first, so two lines fill the first two labels and blank the
    // third; lines past the third are dropped.
    for (TQRLabel* label : labels)
        label->setCaption(QString());
    for (qsizetype i = 0; i < lines.size() && i < 3; ++i)
        labels[static_cast<std::size_t>(i)]->setCaption(lines[i]);
}

void TfrmVRFormat::SetNoteLines(const QStringList& lines)
{
    noteLines_ = lines;
    setLines(noteLines_, {lblNote1, lblNote2, lblNote3});
}

void TfrmVRFormat::SetSignInLines(const QStringList& lines)
{
    signInLines_ = lines;
    setLines(signInLines_, {lblSignIn1, lblSignIn2, lblSignIn3});
}

void TfrmVRFormat::TakeDesignedVisibility()
{
    // designed_[i] records whether labels[i] is enabled at this moment; the band events later read
    // these entries by name.
    const TQRLabel* labels[DesignedCount] = {lblSignIn1, lblSignIn2, lblSignIn3, lblNote1,
                                             lblNote2,   lblNote3,   lblNoData,  lblNextPage};
    for (int i = 0; i < DesignedCount; ++i)
        designed_[static_cast<std::size_t>(i)] = labels[i]->isEnabled();
    // The flag makes the capture happen once, before the first run, so later runs do not record
    // the states the footer event set.
    designedTaken_ = true;
}

void TfrmVRFormat::BindReportData()
{
    TfrmVRBaseFmt::BindReportData();
    // The company name is element 1 of CompanyInfo; with fewer than two elements the caption is
    // cleared.
    const QStringList& company = OwnerSettings().CompanyInfo;
    lblCompany->setCaption(company.size() >= 2 ? company[1] : QString());
}

void TfrmVRFormat::OnAsteriskPrint(TQRPrintable*, QString& text)
{
    // When totals are not printed on every page, each page whose number differs from the total
    // shows eleven asterisks; page 1 of 3 is masked, while page 3 of 3 prints the converted value.
    if (!totalsEveryPage_ && lblPageNo->caption() != lblTotalPage->caption())
        text = QStringLiteral("***********");
    else
        text = ConvertForDisplay(text);
}

// The footer block holds footer ÷ detail lines besides the one that fills it, but never more
// than the page has room for: the engine would otherwise start a page of its own in the middle
// of the reckoned lines and the page numbers of the voucher would go wrong.
int TfrmVRFormat::linesPerPage() const
{
    const int footer = QRGroupFooter->height();
    const int detail = QRDetailBand->height();
    const int reckoned = vyk::TVoucherPaging::LinesPerPage(footer, detail);
    const TPageDescription& page = QuickRep1->page();
    // Worked through: a sheet of 2000 dots halves to 1000, margins of 50 and 50 leave 900, and
    // header 153 plus sign-off 119 leave 628 dots of room.
    double area = TPageDescription::tenthsToDots(QuickRep1->sheetLength());
    if (QuickRep1->pageStyle() == TQuickRep::HalfPage)
        area /= 2;
    area -= TPageDescription::tenthsToDots(page.stored(TPageDescription::TopMargin)) +
            TPageDescription::tenthsToDots(page.stored(TPageDescription::BottomMargin));
    // The header and sign-off bands print on every page, so only what remains after them can hold
    // lines.
    const double room = area - QRGroup->height() - GroupFooterChildBand->height();
    return std::min(reckoned, vyk::TVoucherPaging::LinesThatFit(room, footer, detail));
}

std::string TfrmVRFormat::groupValue() const
{
    // Without a prepared evaluator every record yields the same empty value.
    return groupValue_ && groupValue_->isPrepared() ? groupValue_->resultText() : std::string();
}

void TfrmVRFormat::countVouchers()
{
    // A fresh evaluator each run; its three functions give the current page number, a constant 1
    // and the report title.
    groupValue_ = std::make_unique<TQREvaluator>();
    groupValue_->setDataSets(QuickRep1->allDataSets());
    groupValue_->setFunctions({[this] { return QuickRep1->pageNumber(); }, [] { return 1; },
                               [this] { return QuickRep1->reportTitle().toStdString(); }});
    // With an empty group expression the evaluator stays unprepared.
    if (!QRGroup->expression().isEmpty())
        groupValue_->prepare(QRGroup->expression().toStdString());
    // StartRun takes the page capacity before any record is counted.
    paging_.StartRun(linesPerPage());
    TDataSetLike* data = QuickRep1->dataSet();
    // Without an open dataset holding records, paging_ keeps only the state StartRun gave it.
    if (!data || !data->isActive() || data->recordCount() == 0)
        return;
    // Each record is counted before the end test, so the last one is counted too; with 3 records
    // it counts records 1, 2 and 3 and stops when recNo reaches 3.
    for (data->first(); ; data->next()) {
        paging_.CountRecord(groupValue());
        if (data->eof() || data->recNo() == data->recordCount())
            break;
    }
    // Rewinds so the report starts from the first record.
    data->first();
}

void TfrmVRFormat::stampPrintDateTime()
{
    // Today's date goes in as yyyyMMdd through TransDateIn and comes out in the owner's date kind
    // and format.
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
    const QString date = QString::fromStdString(vyk::DateToString(
        vyk::TransDateIn(today), OwnerSettings().DateType, OwnerSettings().DateFormat.toStdString()));
    lblPrintDate1->setCaption(date);
    lblPrintDate2->setCaption(date);
    // The hh:mm pattern gives a 24-hour time.
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    lblPrintTime1->setCaption(time);
    lblPrintTime2->setCaption(time);
}

void TfrmVRFormat::QuickRep1BeforePrint(bool& printReport)
{
    TfrmVRBaseFmt::QuickRep1BeforePrint(printReport);
    if (!designedTaken_)
        TakeDesignedVisibility();
    // Runs after the designed states are taken and before any band prints, so the header already
    // finds each voucher's counts.
    countVouchers();
    lblCreateDate2->setCaption(lblCreateDate1->caption());
    stampPrintDateTime();
}

// Every report page opens with the voucher header, which counts the page.
void TfrmVRFormat::QuickRep1StartPage()
{
}

void TfrmVRFormat::QRGroupBeforePrint(TQRBand*, bool&)
{
    // Sets both page captions before this page's lines print, so OnAsteriskPrint compares this
    // page's numbers.
    paging_.EnterHeader(groupValue());
    lblTotalPage->setCaption(QString::number(paging_.PagesInVoucher()));
    lblPageNo->setCaption(QString::number(paging_.PageInVoucher()));
    // Each page starts with the designed states, since the footer event may have disabled these
    // labels on the previous page.
    lblNextPage->setEnabled(designed_[NextPage]);
    lblNoData->setEnabled(designed_[NoData]);
    // The page is counted here, because QuickRep1StartPage does nothing in this form.
    countPage();
    // Sign-off lines are fetched only on page 1 of a voucher, and only when Sys060 is Y, both
    // workflow flags are on and a group expression is set.
    if (SystemParameter(QStringLiteral("Sys060")) == QLatin1String("Y") && signOffFromWorkflow_ &&
        workflowAvailable_ && !QRGroup->expression().isEmpty() && lblPageNo->caption() == QLatin1String("1"))
        FetchVoucherSignOff();
}

void TfrmVRFormat::QRDetailBandBeforePrint(TQRBand*, bool& printBand)
{
    // A layout may have vetoed the line already (a record without a line); the line is counted
    // either way, and only an overflow vetoes it here.
    if (!paging_.AcceptDetail(QRGroupFooter->height())) {
        // The record goes to the next page; the footer block gets back the line it gave.
        printBand = false;
        // With a footer of 50 and a detail of 47, the overflow raises the footer to 97.
        QRGroupFooter->setHeight(QRGroupFooter->height() + QRDetailBand->height());
        // Stepping back makes the engine read the same record again for the next page.
        QuickRep1->dataSet()->prior();
    }
    // The number is set even for a line vetoed above.
    lblSeq->setCaption(QString::fromStdString(vyk::ZeroATfirst(paging_.LineNumber(), 4)));
}

// A word-wrapped line that stretched took that much more of the footer block. The engine's
// page is the 96-dpi canvas, so the stretch is already in the footer's units.
void TfrmVRFormat::QRDetailBandAfterPrint(TQRBand*, bool printed, int stretch)
{
    // A line that did not print, or did not stretch, leaves the footer as it is.
    if (printed && stretch != 0)
        QRGroupFooter->setHeight(QRGroupFooter->height() - stretch);
}

void TfrmVRFormat::QRGroupFooterBeforePrint(TQRBand*, bool&)
{
    // Less room than one detail line hides the no-data label, as with a footer of 30 under a
    // detail of 47.
    if (QRGroupFooter->height() < QRDetailBand->height())
        lblNoData->setEnabled(false);
    // Closes the page in paging_ before IsLastPage is read below.
    paging_.CloseFooter();
    lblNextPage->setEnabled(!paging_.IsLastPage() && designed_[NextPage]);
    const bool lastPage = paging_.IsLastPage();
    // On a voucher's last page the sign-ins and notes show whatever the every-page flags say, but
    // only the labels enabled as designed.
    const bool signIns = signInEveryPage_ || lastPage;
    lblSignIn1->setEnabled(signIns && designed_[SignIn1]);
    lblSignIn2->setEnabled(signIns && designed_[SignIn2]);
    lblSignIn3->setEnabled(signIns && designed_[SignIn3]);
    const bool notes = notesEveryPage_ || lastPage;
    lblNote1->setEnabled(notes && designed_[Note1]);
    lblNote2->setEnabled(notes && designed_[Note2]);
    lblNote3->setEnabled(notes && designed_[Note3]);
}

void TfrmVRFormat::lblCreateDate1Print(TQRPrintable*, QString& text)
{
    // Same date formatting as the base form's date hook, applied to the header's creation date.
    text = QString::fromStdString(
        vyk::PrintedDate(text.toStdString(), OwnerSettings().DateType, OwnerSettings().DateFormat.toStdString()));
}

// The workflow product's sign-off lines are fetched by the sign-off unit; without it the
// lines the option form set stay.
void TfrmVRFormat::FetchVoucherSignOff()
{
}
