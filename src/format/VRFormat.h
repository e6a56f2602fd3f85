#pragma once
// TfrmVRFormat: the voucher format form, the ancestor of every voucher layout. It adds to the
// format-form base the four-band voucher skeleton (header per voucher, detail lines, voucher
// footer, sign-off band), page numbers within each voucher, a fixed number of detail lines per
// page with the blank-below and continued markers, note and sign-off lines from the option
// form, and asterisks for totals on the voucher's non-final pages.

#include "format/VRBaseFmt.h"
#include "format/VoucherPaging.h"

#include <array>
#include <memory>

class TQRBand;
class TQRChildBand;
class TQREvaluator;
class TQRGroup;

class TfrmVRFormat : public TfrmVRBaseFmt {
    Q_OBJECT

public:
    explicit TfrmVRFormat(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TfrmVRFormat() override;

    // The skeleton.
    TQRGroup* QRGroup;
    TQRLabel* lblCompany;
    TQRLabel* lblVoucherName;
    TQRLabel* lblCreateDate1;
    TQRLabel* lblPageNo;
    TQRLabel* lblTotalPage;
    TQRLabel* lblPrintDate1;
    TQRLabel* lblPrintTime1;
    TQRBand* QRDetailBand;
    TQRLabel* lblSeq;
    TQRBand* QRGroupFooter;
    TQRLabel* lblNoData;
    TQRChildBand* GroupFooterChildBand;
    TQRLabel* lblNote1;
    TQRLabel* lblNote2;
    TQRLabel* lblNote3;
    TQRLabel* lblSignIn1;
    TQRLabel* lblSignIn2;
    TQRLabel* lblSignIn3;
    TQRLabel* lblCreateDate2;
    TQRLabel* lblNextPage;
    TQRLabel* lblPrintDate2;
    TQRLabel* lblPrintTime2;

    // Kind 0 sets the voucher name, 1 the prepared date, 2 the blank-below marker, 3 the
    // continued marker; other kinds do nothing.
    void SetHeaderText(int kind, const QString& text);
    void SetNoteLines(const QStringList& lines);
    void SetSignInLines(const QStringList& lines);
    // The option form's per-page choices.
    void SetSignInEveryPage(bool on) { signInEveryPage_ = on; }
    void SetNotesEveryPage(bool on) { notesEveryPage_ = on; }
    void SetTotalsEveryPage(bool on) { totalsEveryPage_ = on; }
    // The workflow link: set by the option form and the sign-off request.
    void SetSignOffFromWorkflow(bool on) { signOffFromWorkflow_ = on; }
    void SetWorkflowAvailable(bool on) { workflowAvailable_ = on; }
    QString DocumentType;

    // Takes the eight designed-visibility flags from the enabled state of the sign-off and
    // note lines and the two markers; done before the first run and after a format is read.
    void TakeDesignedVisibility();

    void BindReportData() override;
    void OnAsteriskPrint(TQRPrintable* control, QString& text) override;

    const vyk::TVoucherPaging& Paging() const { return paging_; }

protected:
    void QuickRep1BeforePrint(bool& printReport) override;
    void QuickRep1StartPage() override;
    virtual void QRGroupBeforePrint(TQRBand* band, bool& printBand);
    virtual void QRDetailBandBeforePrint(TQRBand* band, bool& printBand);
    virtual void QRDetailBandAfterPrint(TQRBand* band, bool printed, int stretch);
    virtual void QRGroupFooterBeforePrint(TQRBand* band, bool& printBand);
    void lblCreateDate1Print(TQRPrintable* control, QString& text);
    // Fetches the workflow sign-off lines of the voucher whose first page is printing.
    virtual void FetchVoucherSignOff();

private:
    enum Designed { SignIn1, SignIn2, SignIn3, Note1, Note2, Note3, NoData, NextPage, DesignedCount };

    void buildSkeleton();
    void buildHeader();
    void buildDetail();
    void buildFooter();
    void buildSignOffBand();
    int linesPerPage() const;
    std::string groupValue() const;
    void countVouchers();
    void stampPrintDateTime();
    static void setLines(const QStringList& lines, const std::array<TQRLabel*, 3>& labels);

    vyk::TVoucherPaging paging_;
    std::unique_ptr<TQREvaluator> groupValue_;
    std::array<bool, DesignedCount> designed_{};
    bool designedTaken_ = false;
    bool signInEveryPage_ = false;
    bool notesEveryPage_ = false;
    bool totalsEveryPage_ = false;
    bool signOffFromWorkflow_ = false;
    bool workflowAvailable_ = false;
    QStringList noteLines_;
    QStringList signInLines_;
};
