/*
 * Builds the demo's sample data and its half-page slip layout. SampleSlipData writes one row per
 * slip line, repeating the slip's number, date and supplier on every row, so a change of slip
 * number is what separates slips. BuildSlipReport makes a group header on that number, a detail
 * band, a group footer that doubles as the attached band, and a sign-off child band below the
 * footer, then registers the header as the page start band and the sign-off as the page end band.
 * Every control is created with its band as parent, and every band with the report as parent.
 */
#include "engine/demo/SampleSlips.h"

#include "engine/Bands.h"
#include "engine/GraphicControls.h"
#include "engine/PageContent.h"
#include "engine/QuickRep.h"
#include "engine/TextControls.h"

#include <QDate>

namespace {

const char* const kItems[][2] = {{"A10-0001", "铝合金外壳 (阳极氧化)"}, {"B20-0310", "不锈钢螺丝 M4x12"},
                                 {"C05-1200", "注塑底座 黑色"},        {"D11-0042", "电路板组件 V2"},
                                 {"E07-0100", "包装纸箱 40x30x20"},    {"F02-0777", "硅胶密封圈"}};
const char* const kReasons[] = {"尺寸超差", "表面划伤", "数量短少", "材质不符", "镀层脱落"};
const char* const kSuppliers[][2] = {{"S001", "华东精密加工厂"}, {"S002", "永兴电子有限公司"}, {"S003", "明达五金制品"}};

// The band becomes the control's Qt parent, so it is deleted along with the band.
template <class T>
T* add(QObject* band, int left, int top, int width, int height)
{
    auto* c = new T(band);
    c->setGeometry(left, top, width, height);
    return c;
}

// Labels are 18 high, and their point size defaults to 9 as for every text control.
TQRLabel* label(QObject* band, const QString& caption, int left, int top, int width, int size = 9)
{
    auto* l = add<TQRLabel>(band, left, top, width, 18);
    l->setCaption(caption);
    QFont f = l->font();
    f.setPointSize(size);
    l->setFont(f);
    return l;
}

// The vertical centring is always added to the horizontal alignment the caller picks.
TQRDBText* field(QObject* band, const char* name, int left, int top, int width, int align = Qt::AlignLeft)
{
    auto* t = add<TQRDBText>(band, left, top, width, 18);
    t->setDataField(name);
    t->setAlignment(align | Qt::AlignVCenter);
    return t;
}

TQRGroup* addHeader(TQuickRep& rep)
{
    auto* head = new TQRGroup(&rep);
    // 120 covers the title, both caption rows and the column captions box that ends at 118.
    head->setHeight(120);
    // The group value is this expression, so each new slip number opens a new group and with it a
    // new slip.
    head->setExpression("ClientDataSet1.TJ002");
    auto* title = add<TQRExpr>(head, 0, 0, 740, 30);
    title->setExpression("REPORTTITLE");
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont big = title->font();
    big.setPointSize(16);
    big.setBold(true);
    title->setFont(big);
    label(head, "单号:", 0, 40, 50);
    field(head, "TJ002", 50, 40, 200);
    label(head, "验退日期:", 280, 40, 80);
    field(head, "TJ005", 360, 40, 120);
    // The number counts the pages of the whole report. Slips number their pages within each
    // voucher; that rule belongs to the voucher format form, which the demo does not have.
    auto* pageNo = add<TQRExpr>(head, 520, 40, 220, 18);
    pageNo->setExpression("'报表第 ' + PAGENUMBER + ' 页'");
    pageNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(head, "供应商:", 0, 62, 60);
    field(head, "TJ001", 60, 62, 60);
    field(head, "PURMA002", 120, 62, 300);
    // A shape boxing the column captions set inside it at top 96.
    add<TQRShape>(head, 0, 92, 740, 26);
    label(head, "项次", 6, 96, 40);
    label(head, "品号", 50, 96, 100);
    label(head, "品名", 160, 96, 300);
    label(head, "验退数量", 470, 96, 90);
    label(head, "验退原因", 580, 96, 150);
    return head;
}

TQRBand* addDetail(TQuickRep& rep)
{
    auto* detail = new TQRBand(TQRBand::Detail, &rep);
    // 22 gives each 18 high field a 2 unit margin above and below.
    detail->setHeight(22);
    field(detail, "SEQ", 6, 2, 40);
    field(detail, "TI004", 50, 2, 100);
    auto* name = field(detail, "TI005", 160, 2, 300);
    // The item name wraps and stretches, so a long name makes its detail line taller than 22.
    name->setWordWrap(true);
    name->setAutoStretch(true);
    field(detail, "QTY", 470, 2, 80, Qt::AlignRight);
    field(detail, "REASON", 580, 2, 150);
    return detail;
}

// The foot is the blank rest of a block of six lines: each line takes its height from it, and the
// blank-below marker shows only while a line's room is left.
TQRBand* addFoot(TQuickRep& rep, const TQRBand* detail)
{
    auto* foot = new TQRBand(TQRBand::GroupFooter, &rep);
    // Five detail lines of room: with the default 22 that is 110.
    foot->setHeight(5 * detail->height());
    auto* rule = add<TQRShape>(foot, 0, 2, 740, 2);
    rule->setShape(TQRShape::HorLine);
    auto* blank = label(foot, "以下空白", 300, 4, 140);
    // Runs before the foot prints; with the default 22 high detail a foot cut down to 10 hides
    // both the rule and the marker, while one of 22 or more shows them. The veto flag is left
    // untouched.
    foot->beforePrint = [foot, detail, rule, blank](TQRBand*, bool&) {
        const bool room = foot->height() >= detail->height();
        rule->setEnabled(room);
        blank->setEnabled(room);
    };
    return foot;
}

TQRChildBand* addSignOff(TQuickRep& rep, TQRBand* foot)
{
    // A child band of the foot, 30 high, carrying the sign-off captions.
    auto* signoff = new TQRChildBand(&rep);
    signoff->setHeight(30);
    signoff->setParentBand(foot);
    label(signoff, "核准:", 0, 6, 160);
    label(signoff, "审核:", 200, 6, 160);
    label(signoff, "制表:", 400, 6, 160);
    // The print date is taken when the layout is built, not when each page prints.
    label(signoff, "打印日期: " + QDate::currentDate().toString("yyyy/MM/dd"), 560, 6, 180);
    return signoff;
}

}  // namespace

TMemDataSet SampleSlipData(int slips)
{
    TMemDataSet ds("ClientDataSet1", {"TJ002", "TJ005", "TJ001", "PURMA002", "SEQ", "TI004", "TI005", "QTY", "REASON"});
    int serial = 0;
    for (int s = 1; s <= slips; ++s) {
        // Slip 1 gets 2 + 5 % 17 = 7 lines, slip 2 gets 12, slip 3 gets 17 and slip 4 gets 5; the
        // count always lies between 2 and 18.
        const int lines = 2 + (s * 5) % 17;  // some slips run over one half page
        // Suppliers cycle by slip number, so slip 1 takes the second entry.
        const auto& supplier = kSuppliers[s % 3];
        const std::string slip = "5901-" + std::to_string(20260100 + s);
        // Each slip's date is one day later than the slip before it.
        const std::string date = QDate(2026, 12, 1).addDays(s).toString("yyyy/MM/dd").toStdString();
        // serial keeps running across slips, so items and reasons cycle through the whole report
        // rather than restarting with each slip, while SEQ restarts at 1.
        for (int l = 0; l < lines; ++l, ++serial) {
            const auto& item = kItems[serial % 6];
            // Quantities run from 1 to 40 and are stored as doubles.
            ds.appendRow({slip, date, supplier[0], supplier[1], l + 1, item[0], item[1],
                          double((serial * 7) % 40 + 1), kReasons[serial % 5]});
        }
    }
    return ds;
}

void BuildSlipReport(TQuickRep& rep, TMemDataSet& data)
{
    rep.setDataSet(&data);
    rep.setReportTitle(QStringLiteral("委外验退件退回单"));
    rep.setPageStyle(TQuickRep::HalfPage);
    TQRGroup* head = addHeader(rep);
    TQRBand* detail = addDetail(rep);
    // The foot is built after the detail because its height and its before-print rule read the
    // detail's height.
    TQRBand* foot = addFoot(rep, detail);
    head->setFooterBand(foot);
    rep.setPageDetailBand(detail);
    rep.setAttachedBand(foot);
    rep.setPageStartBand(head);
    // The sign-off takes the foot as its parent band, so it is built only once the foot exists.
    rep.setPageEndBand(addSignOff(rep, foot));
}
