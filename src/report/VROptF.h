#pragma once
// TfrmVROpt: the report option base with the document kind's print settings: the page-footer
// ("页脚") and sign-off ("签核") blocks, the per-page print boxes, and the layout the document
// kind prescribes. Host-driven runs load the settings of the kind of their keys first.

#include "report/OptionRules.h"
#include "report/VRBaseOptF.h"

#include <array>

class TCheckBox;
class TGroupBox;
class TF2Button;

class TfrmVROpt : public TfrmVRBaseOpt {
    Q_OBJECT

public:
    TGroupBox* grpNote;
    TLabel* lblNoteID;
    TEdit* edtNoteID;
    TF2Button* btnNote;
    TLabel* lblNote1;
    TLabel* lblNote2;
    TLabel* lblNote3;
    TEdit* edtNote1;
    TEdit* edtNote2;
    TEdit* edtNote3;
    TGroupBox* grpSignIn;
    TLabel* lblSignInID;
    TEdit* edtSignInID;
    TF2Button* btnSignIn;
    TLabel* lblSignIn1;
    TLabel* lblSignIn2;
    TLabel* lblSignIn3;
    TEdit* edtSignIn1;
    TEdit* edtSignIn2;
    TEdit* edtSignIn3;
    TCheckBox* chkNoteEPPrint;
    TCheckBox* chkSignInEPPrint;
    TCheckBox* chkTotalPrint;

    QString RemText;

    void SetupOptions() override;
    bool RunForKeys(const vyk::Variant& Keys, bool Preview) override;
    void FormatOpened(TfrmVRBaseFmt* Format) override;
    bool OutputForKeys(const vyk::Variant& Keys, int Kind, int Resolution, const std::string& FileName,
                       const std::string& Extra) override;
    void F2Action(int Key, QWidget* Control) override;

    // The document kind's print settings; Settings is the kind's record, the program's print
    // settings for an empty type, or Empty when the kind does not exist.
    void LoadKindSettings(const QString& DocType, bool ShowErrors, vyk::Variant& Settings);
    bool CheckNote(const QString& Code, bool ShowErrors);
    bool CheckSignIn(const QString& Code, bool ShowErrors);

    virtual void edtNoteIDEnter(QObject* Sender);
    virtual void edtNoteIDExit(QObject* Sender);
    virtual void edtSignInIDEnter(QObject* Sender);
    virtual void edtSignInIDExit(QObject* Sender);
    void tsOption2Show(QObject* Sender) override;

protected:
    TfrmVROpt(std::unique_ptr<vyk::report::TReportQuery> query, TComponent* owner, QWidget* parent);

private:
    struct Block {
        TGroupBox* group;
        TEdit* code;
        TF2Button* button;
        std::array<TEdit*, 3> lines;
        TCheckBox* everyPage;
        const char* kind;     // "1" footer, "2" sign-off
        const char* langKey;  // the name of the block in the "not found" message
    };
    Block noteBlock() const;
    Block signInBlock() const;
    void createBlocks();
    bool checkBlock(const Block& block, const QString& code, bool showErrors);
    void applyBlock(const Block& block, const vyk::report::TBlockSource& source, bool showErrors);
    void followBlockEnabled(const Block& block);
    void clearBlock(const Block& block);
    void pickBlock(const Block& block);
    void loadProgramOnly(vyk::Variant& program, bool showErrors);
};
