// The generic-form demo that vyhost shows ("MOCI09C.so"), against the demo company: pick lists
// with F2, the required-field message in Chinese, and the condition array of a run. The test
// leaves a picture of the form in the build folder (docs/generic-option-form.png there).
#include "FormFixture.h"
#include "TestDatabases.h"

#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "forms/demo/GeneDemoF.h"
#include "platform/vcl/Buttons.h"
#include "server/object/ServerObjects.h"

#include <QDir>

using vyk::Variant;
using vyk::VarArrayOf;

TEST_F(FormFixture, DemoFormPicksWithF2AndSpeaksChinese)
{
    std::string reason;
    const std::string url = vyk::test::freshDatabaseUrl(vyk::test::Backend::Sqlite, &reason);
    ASSERT_FALSE(url.empty()) << reason;
    ASSERT_EQ(vyk::server::initDemo(url, 3, 2), 0);
    vyk::server::registerServerObjects({url, false, ""});

    std::unique_ptr<TfrmGeneDemo> demo(CreateForm<TfrmGeneDemo>());
    demo->SetHostObject(Variant(vyk::CreateOleObject("VykHost.Services")));
    demo->SetModuleFileName("/opt/vyk/MOCI09C.so");
    ASSERT_TRUE(demo->Init(VarArrayOf({"U001", "DEMO", "ctx1", 0, "options"}))) << demo->MessageTexts.toStdString();
    demo->show();
    QApplication::setActiveWindow(demo.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(demo.get()));
    EXPECT_TRUE(demo->Caption().startsWith(QStringLiteral("委外验退单建立作业[")));

    demo->splMA001->edBegin()->setFocus();
    QTest::keyClick(demo->splMA001->edBegin(), Qt::Key_F2);
    EXPECT_EQ(demo->splMA001->edBegin()->Text(), QStringLiteral("S0001"));

    demo->btnOk->click();  // the return dates are required
    EXPECT_TRUE(demo->MessageTexts.contains(QStringLiteral("必须输入的条件不可空白！")));
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().text.trimmed(), QStringLiteral("必须输入的条件不可空白！"));

    demo->splMA001->edFinal()->SetText("S0002");
    demo->splTJ003->edBegin()->SetText("2024/02/29");
    demo->splTJ003->edFinal()->SetText("2024/01/01");
    dialogs.clear();
    demo->btnOk->click();
    ASSERT_EQ(dialogs.size(), 1u);
    const Variant values = demo->ConditionArray[2];
    EXPECT_EQ(values[1], VarArrayOf({"\x04", "S0001", "S0002"}));
    EXPECT_EQ(values[2], VarArrayOf({"\x04", "20240101", "20240229"}));

    QDir().mkpath(TARN52_BINARY_DIR "/docs");
    EXPECT_TRUE(demo->grab().save(TARN52_BINARY_DIR "/docs/generic-option-form.png"));
}
