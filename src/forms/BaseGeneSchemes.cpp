// The generic option form's saved condition schemes: the list of lstCondition and its buttons
// are served by a TSchemePanel that reads the form's own members when it runs.

#include "forms/BaseGene.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "schemes/SchemeLink.h"

#include <exception>

void TfrmBaseGene::attachSchemes()
{
#ifndef TARN52_EDITION_CHT
    Schemes = vyk::AttachSchemePanel(this, vyk::SchemeLinkOf(*this));
#else
    // This edition keeps no condition schemes: a list whose buttons do nothing is not shown.
    pnlCondition->SetVisible(false);
#endif
}

bool TfrmBaseGene::SaveScheme(const QString& Specs, const QString& Name, bool Overwrite)
{
    return Schemes && Schemes->SaveScheme(Specs, Name, Overwrite);
}

bool TfrmBaseGene::LoadScheme(const QString& Specs, const QString& ValueText)
{
    return Schemes && Schemes->LoadScheme(Specs, ValueText);
}

bool TfrmBaseGene::RefreshSchemeList()
{
    return Schemes && Schemes->RefreshSchemeList();
}

void TfrmBaseGene::showSchemeList()
{
    // A server that cannot list the schemes must not stop the form from showing: the user is
    // told why the list is empty, as for any other failed action.
    try {
        RefreshSchemeList();
    } catch (const std::exception& e) {
        AskUser(QString::fromUtf8(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

void TfrmBaseGene::btnInsertClick(QObject* /*Sender*/)
{
    // Leaving the field being edited runs its exit check; a failed check sets ValidationFailed
    // again and the save stops there.
    ValidationFailed = false;
    SetActiveControl(pnlCondition);
}
