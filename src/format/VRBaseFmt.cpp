/*
 * Builds the base format form's report parts and runs its data work. The constructor creates the
 * SQL builder, the hidden digits memo, two client datasets with adapters, a barcode data source
 * and QuickRep1. FormCreate reads the language, the conversion type, the client path and the digit
 * texts. BindReportData points both datasets at the owner's connection and hooks print handlers
 * onto the data texts, which then rewrite each text as it prints. SetOwnerSettings has to come
 * before BindReportData, RunFreeSQL and the date hooks, since they all read the owner settings.
 */
#include "format/VRBaseFmt.h"

#include "engine/Barcode.h"
#include "engine/Bands.h"
#include "engine/QuickRep.h"
#include "engine/TextControls.h"
#include "engine/VyQRDBText.h"
#include "engine/clientdata/ClientDataSetAdapter.h"
#include "format/LayoutClasses.h"
#include "format/VRSQLBuilder.h"
#include "platform/Dispatch.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TSocketConnection.h"
#include "platform/vcl/StdCtrls.h"
#include "services/CodeConverter.h"
#include "services/TolvaneINI.h"

#include <stdexcept>

namespace {

// Stored layouts create these controls for the blocks of user-added controls.
const TLayoutClassRegistration registerDBText(QStringLiteral("TVyQRDBText"),
                                              [](QObject* parent) { return new TVyQRDBText(parent); });
// Both registrations live for the whole program as namespace-scope objects, so the two classes
// stay creatable by name; another unit registering the same name only adds to the count.
const TLayoutClassRegistration registerDBBarcode(QStringLiteral("TVyQRDBBarcode"),
                                                 [](QObject* parent) { return new TVyQRDBBarcode(parent); });

// The 22 texts memoChCapital starts with; FormCreate reads the memo's lines back, so this order is
// the order CapitalDigits::fromLines receives.
const QStringList kCapitalLines = {
    QStringLiteral("零"), QStringLiteral("壹"), QStringLiteral("贰"), QStringLiteral("叁"),
    QStringLiteral("肆"), QStringLiteral("伍"), QStringLiteral("陆"), QStringLiteral("柒"),
    QStringLiteral("捌"), QStringLiteral("玖"), QStringLiteral("仟"), QStringLiteral("佰"),
    QStringLiteral("拾"), QStringLiteral("角"), QStringLiteral("分"), QStringLiteral(" "),
    QStringLiteral("万"), QStringLiteral("亿"), QStringLiteral("元"), QStringLiteral("整"),
    QStringLiteral("负"), QStringLiteral("人民币合计")};

// These helpers convert through UTF-8 both ways, the form that every vyk call in this file is
// given and returns.
std::string utf8(const QString& s)
{
    return s.toStdString();
}

QString fromUtf8(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

// Every child component exists once construction returns, so a derived form's constructor can
// already add bands to QuickRep1.
TfrmVRBaseFmt::TfrmVRBaseFmt(TComponent* owner, QWidget* parent) : TVyForm(owner, parent)
{
    buildComponents();
}

TfrmVRBaseFmt::~TfrmVRBaseFmt()
{
    // The report's bands and controls hold hooks into this form: free them while it is whole.
    delete QuickRep1;
}

void TfrmVRBaseFmt::buildComponents()
{
    SQLReBuilder = new TVRSQLBuilder(this);
    SQLReBuilder->setObjectName(QStringLiteral("SQLReBuilder"));

    // The memo never shows; it only carries the digit texts that FormCreate reads.
    memoChCapital = new TMemo(this, this);
    memoChCapital->setObjectName(QStringLiteral("memoChCapital"));
    memoChCapital->SetLines(kCapitalLines);
    memoChCapital->SetVisible(false);

    ClientDataSet1 = new vyk::TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
    // This provider name holds until BindReportData sets Provider1 here and Provider2 on
    // ClientDataSet2.
    ClientDataSet1->setProviderName(QStringLiteral("pvdMain"));
    ClientDataSet2 = new vyk::TClientDataSet(this);
    ClientDataSet2->setObjectName(QStringLiteral("ClientDataSet2"));
    // QuickRep1 reads rows through these adapters: data1_ as its main dataset and data2_ as an
    // extra one.
    data1_ = std::make_unique<TClientDataSetAdapter>(*ClientDataSet1);
    data2_ = std::make_unique<TClientDataSetAdapter>(*ClientDataSet2);

    dsBarCode = new TDataSource(this);
    dsBarCode->setObjectName(QStringLiteral("dsBarCode"));
    // The data source names its dataset by object name, not by pointer.
    dsBarCode->SetDataSet(ClientDataSet1->objectName());

    QuickRep1 = new TQuickRep(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->setDataSet(data1_.get());
    QuickRep1->addDataSet(data2_.get());
    QuickRep1->setPaperSize(TPageDescription::Letter);
    QuickRep1->setUnits(TPageDescription::MM);
    QuickRep1->setOrientation(TQuickRep::Portrait);
    // All four margins get the stored value 100 and the column space gets 0; a derived form's
    // paging later reads the top and bottom ones through tenthsToDots.
    for (int index : {TPageDescription::TopMargin, TPageDescription::BottomMargin, TPageDescription::LeftMargin,
                      TPageDescription::RightMargin})
        QuickRep1->page().setStored(index, 100);
    QuickRep1->page().setStored(TPageDescription::ColumnSpace, 0);
    QuickRep1->setFirstPageHeader(true);
    QuickRep1->setLastPageFooter(true);
    QuickRep1->setPrintIfEmpty(true);
    QuickRep1->setZoom(80);
    QuickRep1->setPageStyle(TQuickRep::NoPageStyle);
    // Both lambdas capture this and call virtual handlers, so a derived form extends these events
    // by overriding the handlers.
    QuickRep1->onBeforePrint = [this](TQuickRep*, bool& printReport) { QuickRep1BeforePrint(printReport); };
    QuickRep1->onStartPage = [this](TQuickRep*) { QuickRep1StartPage(); };

    // Parked far left of the page, disabled: it never prints.
    qrLostFocus = new TQRLabel(QuickRep1);
    qrLostFocus->setObjectName(QStringLiteral("qrLostFocus"));
    qrLostFocus->setGeometry(-4600, 0, 65, 17);
    qrLostFocus->setEnabled(false);
}

void TfrmVRBaseFmt::SetOwnerSettings(const TFormatOwnerSettings& settings)
{
    // The copy keeps the same connection pointer the owner holds.
    owner_ = settings;
}

void TfrmVRBaseFmt::FormCreate(QObject* Sender)
{
    TVyForm::FormCreate(Sender);
    const std::string& ui = VyConverter()->UICodePage();
    // Code page 936 gives 1, 950 gives 2 and any other gives 0; a UI code page of "950" stores 2.
    displayLanguage_ = ui == "936" ? 1 : ui == "950" ? 2 : 0;
    // A non-zero change type both turns ConvertPrintedText on and makes BindReportData hook it
    // onto data texts.
    convertPrintedText_ = VyConverter()->UIChangeType();
    clientRoot_ = QString::fromStdString(vyk::TTolvaneIniC().ClientPath);
    // After the base creation, so that the list's texts are those of the language files.
    std::vector<std::string> lines;
    for (const QString& line : memoChCapital->Lines())
        lines.push_back(utf8(line));
    // fromLines receives the memo's lines in order, as converted to UTF-8 above.
    digits_ = vyk::CapitalDigits::fromLines(lines);
}

// The base leaves the text unchanged; TfrmVRFormat overrides it to mask totals.
void TfrmVRBaseFmt::OnAsteriskPrint(TQRPrintable*, QString&)
{
}

void TfrmVRBaseFmt::BindReportData()
{
    // Both datasets are pointed at the owner's connection on every call, and whatever Connection
    // holds, null included, is passed on as it is.
    ClientDataSet1->setRemoteServer(owner_.Connection);
    ClientDataSet1->setProviderName(QStringLiteral("Provider1"));
    ClientDataSet2->setRemoteServer(owner_.Connection);
    ClientDataSet2->setProviderName(QStringLiteral("Provider2"));
    // The text types are bound first, so a data text whose type set a handler keeps it, and only
    // texts still without a handler get ConvertPrintedText.
    hookTextTypes();
    if (convertPrintedText_ != 0) {
        for (TQRDBText* text : QuickRep1->findChildren<TQRDBText*>())
            if (!text->onPrint)
                text->onPrint = [this](TQRPrintable* c, QString& t) { ConvertPrintedText(c, t); };
    }
    dsBarCode->SetDataSet(ClientDataSet1->objectName());
}

void TfrmVRBaseFmt::hookTextTypes()
{
    // Every text gets the change hook, type 0 included, so a later change of type rebinds its
    // handler through BindOnPrint.
    for (TVyQRDBText* text : QuickRep1->findChildren<TVyQRDBText*>()) {
        text->onTextTypeChanged = [this](TVyQRDBText* c) { BindOnPrint(c); };
        // A text without a rule keeps the print handler its layout gave it.
        if (text->textType() != 0)
            BindOnPrint(text);
    }
}

// Returns 0, the no-data result, whatever sql is.
int TfrmVRBaseFmt::OpenReportData(const QString&)
{
    return 0;
}

int TfrmVRBaseFmt::FetchReportData(const QString& sql)
{
    try {
        // Closing first means the new command text is the one that opens; with records present the
        // dataset stays open for QuickRep1 to read.
        ClientDataSet1->Close();
        ClientDataSet1->setCommandText(sql);
        ClientDataSet1->Open();
        if (ClientDataSet1->RecordCount() > 0)
            return 1;
        ClientDataSet1->Close();
        return 0;
    } catch (const std::exception&) {
        // Only std::exception and the types derived from it become -1; anything else thrown passes
        // on to the caller.
        return -1;
    }
}

void TfrmVRBaseFmt::ConvertPrintedText(TQRPrintable*, QString& text)
{
    // With conversion off the text is left alone; otherwise it goes through StrTransCode with the
    // change type FormCreate read.
    if (convertPrintedText_ != 0)
        text = fromUtf8(VyConverter()->StrTransCode(convertPrintedText_, vyk::Variant(utf8(text))).toString());
}

QString TfrmVRBaseFmt::AmountToChinese(const QString& amount)
{
    // Uses digits_, so the output follows the memo's texts only once FormCreate has run.
    return fromUtf8(vyk::AmountToChinese(utf8(amount), digits_));
}

QString TfrmVRBaseFmt::GroupToChinese(const QString& fourDigits)
{
    return fromUtf8(vyk::GroupToChinese(utf8(fourDigits), digits_));
}

// The option values are recorded only for layouts with extended fields, which this builder
// does not have.
QString TfrmVRBaseFmt::OptionValuesText()
{
    return {};
}

void TfrmVRBaseFmt::BeforeDesign()
{
}

bool TfrmVRBaseFmt::CheckRelations(const QStringList& sixValues)
{
    return SQLReBuilder->CheckRelations(sixValues);
}

bool TfrmVRBaseFmt::IsRelationSQLEmpty()
{
    return SQLReBuilder->IsSQLNull();
}

void TfrmVRBaseFmt::ApplyRelations(const QStringList& sevenValues)
{
    SQLReBuilder->ApplyRelations(sevenValues);
}

void TfrmVRBaseFmt::InitRelationInfo(const QStringList& fiveTexts)
{
    SQLReBuilder->InitVRInfo(fiveTexts);
    // The field list covers every data text anywhere under QuickRep1 and is handed over after
    // InitVRInfo.
    SQLReBuilder->SetDataFieldList(DataFieldList(QuickRep1));
}

QString TfrmVRBaseFmt::DataFieldList(QObject* container)
{
    // The field name and the hint are each followed by the character with code 3, so texts A (hint
    // x) and B (hint y) give A, sep, x, sep, B, sep, y, sep; with no data texts the list is empty.
    const QChar sep(3);
    QString list;
    for (TQRDBText* text : container->findChildren<TQRDBText*>())
        list += text->dataField() + sep + text->hint() + sep;
    return list;
}

// Extended fields would widen the statement; without them it runs as built.
QString TfrmVRBaseFmt::ExtendSQL(const QString& sql)
{
    return sql;
}

// Only the full edition rewrites data texts as they print; the other editions print the values
// unchanged, totals included.
void TfrmVRBaseFmt::BindOnPrint(TVyQRDBText* control)
{
#ifndef TARN52_EDITION_FULL
    Q_UNUSED(control);
#else
    using vyk::PrintHook;
    // Each print hook kind gets one handler; None clears it, so a text changed to a type without a
    // hook also loses any handler it had before, a conversion handler included.
    switch (vyk::PrintHookOf(control->textType())) {
    case PrintHook::Date:
        control->onPrint = [this](TQRPrintable* c, QString& t) { OnDatePrint(c, t); };
        break;
    case PrintHook::Percent:
        control->onPrint = [this](TQRPrintable* c, QString& t) { OnPercentPrint(c, t); };
        break;
    case PrintHook::Chinese:
        control->onPrint = [this](TQRPrintable* c, QString& t) { OnChinesePrint(c, t); };
        break;
    case PrintHook::Asterisk:
        control->onPrint = [this](TQRPrintable* c, QString& t) { OnAsteriskPrint(c, t); };
        break;
    case PrintHook::Dictionary:
        control->onPrint = [this](TQRPrintable* c, QString& t) { OnDictionaryPrint(c, t); };
        break;
    case PrintHook::None:
        control->onPrint = nullptr;
        break;
    }
#endif
}

void TfrmVRBaseFmt::DisableAddedControls()
{
    // findChild searches recursively by object name; a name with no matching printable under
    // QuickRep1 is skipped.
    for (const QString& name : userAdded_) {
        auto* control = QuickRep1->findChild<TQRPrintable*>(name);
        if (!control)
            continue;
        control->setEnabled(false);
        if (auto* barcode = qobject_cast<TVyQRDBBarcode*>(control))
            barcode->setDataSource(QString());
    }
}

QString TfrmVRBaseFmt::SystemParameter(const QString& name) const
{
    // The first line whose name before the first '=' matches case-insensitively wins, and its
    // value is everything after that '='. The line "sys060=Y" gives "Y" for Sys060; lines without
    // '=' are skipped.
    for (const QString& line : owner_.SysInfo) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

int TfrmVRBaseFmt::RunFreeSQL(const QString& sql)
{
    // A null connection raises std::runtime_error before any call is made.
    if (!owner_.Connection)
        throw std::runtime_error("RunFreeSQL: no server connection");
    vyk::Variant server = owner_.Connection->appServer();
    // An empty server variant means not yet connected: the connection is opened and the server
    // object read again.
    if (server.isEmpty()) {
        owner_.Connection->setConnected(true);
        server = owner_.Connection->appServer();
    }
    // The SQL goes as one UTF-8 string argument and the call's result is read as an int.
    return server.toDispatch()->call("RunFreeSQL", {vyk::Variant(utf8(sql))}).toInt();
}

void TfrmVRBaseFmt::OnDatePrint(TQRPrintable*, QString& text)
{
    // Formats with the owner's date kind and date format, the same settings the print date and
    // time stamp of a derived form uses.
    text = fromUtf8(vyk::PrintedDate(utf8(text), owner_.DateType, utf8(owner_.DateFormat)));
}

void TfrmVRBaseFmt::OnPercentPrint(TQRPrintable*, QString& text)
{
    text = fromUtf8(vyk::PrintedPercent(utf8(text)));
}

void TfrmVRBaseFmt::OnChinesePrint(TQRPrintable*, QString& text)
{
    try {
        // AmountToChinese is virtual, so a derived form's conversion is the one used here.
        text = AmountToChinese(text);
    } catch (const std::exception&) {
        // A value that is no amount prints as it came.
    }
}

void TfrmVRBaseFmt::OnDictionaryPrint(TQRPrintable* control, QString& text)
{
    // Only a TVyQRDBText carries dictionary text; for any other control the text stays as it is.
    if (auto* dbText = qobject_cast<TVyQRDBText*>(control))
        text = fromUtf8(vyk::PrintedDictionary(utf8(text), utf8(dbText->dictionaryText())));
}

void TfrmVRBaseFmt::OnBarCodeInvalidChar(TVyQRDBBarcode* barcode, QString& replacement)
{
    // The replacement text depends only on the barcode's type.
    replacement = fromUtf8(vyk::BarCodeInvalidCharReplacement(barcode->barcodeType()));
}

QString TfrmVRBaseFmt::ConvertForDisplay(const QString& text) const
{
    // Unlike ConvertPrintedText, this converts whatever the change type is, through
    // ConvertDataString.
    return fromUtf8(VyConverter()->ConvertDataString(vyk::Variant(utf8(text))).toString());
}

void TfrmVRBaseFmt::QuickRep1BeforePrint(bool&)
{
    // Each run starts with an empty routing list and a page counter of 0; in the base each started
    // page then adds one, so a 3-page run ends at 3.
    routingList_.clear();
    pageCounter_ = 0;
}

void TfrmVRBaseFmt::QuickRep1StartPage()
{
    countPage();
}
