// Writes a picture of the slip report's option form, initialised on a fresh demo company as the
// form tests initialise it: slipformshot FILE.png. The picture in docs/ is made with it.
#include "Installation.h"
#include "TestDatabases.h"

#include "host/WorkCenterManager.h"
#include "platform/Dispatch.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "server/object/ServerObjects.h"
#include "tarn52/Tarn52OptF.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <memory>

// Exits with 2 on a wrong argument count, with 1 when there is no demo database, Init fails or the
// picture cannot be saved, and with 0 otherwise.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: slipformshot FILE.png\n");
        return 2;
    }
    TestInstallation installation;
    std::string reason;
    const std::string url = vyk::test::freshDatabaseUrl(vyk::test::Backend::Sqlite, &reason);
    // The reason is filled only when no database URL is available, so it can be empty when
    // initDemo fails.
    if (url.empty() || vyk::server::initDemo(url, 12, 4) != 0) {
        std::fprintf(stderr, "no demo database: %s\n", reason.c_str());
        return 1;
    }
    vyk::server::registerServerObjects({url, false, ""});
    auto host = std::make_shared<vyhost::TWorkCenterManager>(
        [] { return vyk::CreateOleObject("VykHost.Services"); }, [](const std::string&) {});
    host->SetCompany("DEMO");
    // Every message dialog is answered OK, so no dialog blocks the run.
    SetMessageResponder([](const TMessageRequest&) { return int(mrOk); });
    std::unique_ptr<TfrmTarn52> form(CreateForm<TfrmTarn52>());
    form->HostObject = vyk::Variant(vyk::DispatchPtr(host));
    form->SetModuleFileName(std::string("/opt/vyk/Tarn52C.so"));
    if (!form->Init(vyk::VarArrayOf({"DS", "DEMO", "ctx1", 0, "options"})))
        return 1;
    // Setting the text and then calling the exit handler runs the same check and loading a user
    // triggers by leaving the field.
    form->edtTJ002->SetText(QStringLiteral("5901"));
    form->edtTJ002Exit(form->edtTJ002);
    form->show();
    // Pending layout and paint events run before the form is grabbed.
    QApplication::processEvents();
    return form->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
