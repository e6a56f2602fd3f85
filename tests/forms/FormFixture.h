#pragma once
// A generic option form under test: a client installation, the fake host, the fake application
// server, and the message dialogs answered and recorded instead of shown.

#include "FakeHost.h"
#include "Installation.h"
#include "ProbeForms.h"

#include "platform/vcl/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProbeServer();
        SetMessageResponder([this](const TMessageRequest& r) {
            dialogs.push_back(r);
            return answer;
        });
    }
    void TearDown() override
    {
        form.reset();
        SetMessageResponder({});
    }

    // A probe form handed the host and initialised from the host parameters.
    TfrmProbeReport* initForm(bool sendStatusBase = false,
                              vyk::Variant params = vyk::VarArrayOf({"DS", "DEMO", "ctx1", 0, "options"}))
    {
        form.reset(CreateForm<TfrmProbeReport>(sendStatusBase));
        form->HostObject = vyk::Variant(vyk::DispatchPtr(host));
        form->SetModuleFileName(QStringLiteral("/opt/vyk/Tarn52C.so"));
        initResult = form->Init(params);
        return form.get();
    }
    // Shows the form and waits until it is the active window, for focus and key tests.
    void showActive()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QStringList dialogTexts() const
    {
        QStringList texts;
        for (const TMessageRequest& r : dialogs)
            texts << r.text;
        return texts;
    }

    TestInstallation installation;
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    std::unique_ptr<TfrmProbeReport> form;
    bool initResult = false;
    std::vector<TMessageRequest> dialogs;
    int answer = mrOk;
};
