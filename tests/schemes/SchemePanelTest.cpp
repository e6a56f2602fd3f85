/*
 * End-to-end tests of TSchemePanel on an OptionForm, run against the fixture server for each
 * backend. Each Client stands for a separate client: its own form, list, view button and menu
 * items, socket connection and client data set. Its SchemeFormLink gives the user and program, the
 * application server, an optional code converter, the form's fields and a fixed today. Saving in
 * one client and refreshing or opening in another shows that data goes through the server. The
 * last test calls the host validator's GENES check directly.
 */
#include "schemes/SchemePanel.h"

#include "OptionForm.h"
#include "ServerFixture.h"

#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TSocketConnection.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/VclTypes.h"
#include "services/CodeConverter.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTreeWidgetItem>

#include <memory>

using namespace vyk;
using namespace vyk::test;

namespace {

// Records every message dialog and answers it with `answer`.
struct Messages {
    QStringList texts;
    // Defaults to mrYes, so a delete goes ahead unless a test sets another answer.
    int answer = mrYes;
    TMessageResponder previous;
    Messages()
    {
        previous = SetMessageResponder([this](const TMessageRequest& r) {
            texts << r.text;
            return answer;
        });
    }
    ~Messages() { SetMessageResponder(previous); }
};

// One client: an option form with the scheme panel's controls, its own remote data module and
// connection, as a new client process has them.
struct Client {
    OptionForm option;
    // These are built with the object names the generic form gives these controls, before
    // AttachSchemePanel runs in the constructor body.
    TListView* list = option.make<TListView>("lstCondition");
    TToolButton* viewButton = option.make<TToolButton>("ToolButton1");
    TSocketConnection connection;
    TClientDataSet* dataSet = new TClientDataSet(&option.form);
    // N7 to N10 follow Icon, SmallIcon, List, Report, as the view test shows.
    std::array<TMenuItem*, 4> views{};
    std::unique_ptr<TCodeConverter> converter;
    DispatchPtr rdm;
    TSchemePanel* panel = nullptr;
    // A fixed date keeps the created-time column and relative rules predictable. Tests may change
    // it after construction, because link.today reads it on each call.
    QDate today{2026, 12, 13};

    Client(DispatchPtr module, std::unique_ptr<TCodeConverter> conv = {})
        : converter(std::move(conv)), rdm(std::move(module))
    {
        dataSet->setObjectName("ClientDataSet1");
        dataSet->setProviderName("pvdConSave");
        dataSet->setRemoteServer(&connection);
        // The connection uses this module in process. Setting it to null later leaves the panel
        // with no application server.
        connection.setLocalServer(rdm);
        const char* names[] = {"N7", "N8", "N9", "N10"};
        for (int i = 0; i < 4; ++i) {
            views[std::size_t(i)] = new TMenuItem(&option.form, &option.form);
            views[std::size_t(i)]->setObjectName(names[i]);
            views[std::size_t(i)]->setCheckable(true);
        }
        SchemeFormLink link;
        link.userId = [] { return QStringLiteral("U001"); };
        link.programId = [] { return QStringLiteral("TARN52"); };
        link.appServer = [this] { return connection.appServer(); };
        // Without a converter, toServer and toDisplay stay unset. With one, values are converted
        // back before the server and converted for display after it.
        if (converter) {
            link.toServer = [this](const Variant& v) { return converter->RecoverDataString(v); };
            link.toDisplay = [this](const Variant& v) { return converter->ConvertDataString(v); };
        }
        // Returns a copy of fields on each call, so rules changed after construction are still
        // seen.
        link.fields = [this] { return option.fields; };
        link.today = [this] { return today; };
        panel = AttachSchemePanel(&option.form, link);
    }

    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < list->ItemCount(); ++i)
            out << list->Caption(i);
        return out;
    }
    bool select(const QString& name)
    {
        // A missing name gives -1. The selection is cleared and false is returned.
        const int index = names().indexOf(name);
        list->SetItemIndex(index);
        return index >= 0;
    }
};

class SchemePanelTest : public ServerObjectsTest {
protected:
    std::unique_ptr<Client> client(std::unique_ptr<TCodeConverter> conv = {})
    {
        return std::make_unique<Client>(connectedModule("U001"), std::move(conv));
    }
};

}  // namespace

TEST_P(SchemePanelTest, ASchemeWithEveryControlKindOpensBackInANewClient)
{
    Messages messages;
    auto a = client();
    a->option.fill();
    // The begin of the date range is relative: the first day of the previous month.
    a->option.fields.rules = {
        rule({"0", "splDate", "Y", "-1", "1", "1", "0", "N", "0", "0", "0", "0", "D"}),
        rule({"1", "edDate", "N", "0", "0", "0", "0", "D"})};
    ASSERT_TRUE(a->panel->SaveScheme(kSpecs, "本月退货", false));
    ASSERT_TRUE(a->panel->RefreshSchemeList());
    EXPECT_EQ(a->names(), QStringList{"本月退货"});
    EXPECT_EQ(a->list->ColumnCaptions(), (QStringList{"方案名称", "创建时间"}));
    // The created-time column shows the fixed today, 2026/12/13, in the locale's short format.
    EXPECT_EQ(a->list->SubItems(0), QStringList{QLocale().toString(QDate(2026, 12, 13), QLocale::ShortFormat)});

    auto b = client();
    // The first day of the month before 2027/01/13 is 2026/12/01, the same as the saved begin. The
    // end has no shift and stays 2026/12/31.
    b->today = QDate(2027, 1, 13);  // opened a month later
    ASSERT_TRUE(b->panel->RefreshSchemeList());
    ASSERT_TRUE(b->select("本月退货"));
    b->panel->OpenSelected();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();

    const OptionForm& x = a->option;
    const OptionForm& y = b->option;
    EXPECT_EQ(y.edtName->Text(), x.edtName->Text());
    EXPECT_EQ(y.edDate->Text(), x.edDate->Text());
    EXPECT_EQ(y.edMonth->Text(), x.edMonth->Text());
    EXPECT_EQ(y.rgKind->ItemIndex(), x.rgKind->ItemIndex());
    EXPECT_EQ(y.chkSent->Checked(), x.chkSent->Checked());
    EXPECT_EQ(y.rbAll->Checked(), x.rbAll->Checked());
    EXPECT_EQ(y.seCopies->value(), x.seCopies->value());
    EXPECT_EQ(y.splDate->edBegin()->Text(), "2026/12/01");
    EXPECT_EQ(y.splDate->edFinal()->Text(), "2026/12/31");
    EXPECT_EQ(y.splCode->edBegin()->Text(), x.splCode->edBegin()->Text());
    EXPECT_EQ(y.splCode->edFinal()->Text(), x.splCode->edFinal()->Text());
    EXPECT_EQ(listOf(y.splList), listOf(x.splList));
    EXPECT_EQ(y.splChoiceRange->edBegin()->Text(), x.splChoiceRange->edBegin()->Text());
    EXPECT_EQ(listOf(y.splChoiceList), listOf(x.splChoiceList));
    EXPECT_EQ(y.cboSort->ItemIndex(), x.cboSort->ItemIndex());
    EXPECT_EQ(y.cboOrder->ItemIndex(), x.cboOrder->ItemIndex());
}

TEST_P(SchemePanelTest, HostileNamesAreSavedOpenedRenamedAndDeletedAsTyped)
{
    Messages messages;
    auto c = client();
    c->option.fill();
    // Apostrophes, SQL text, double quote, percent, underscore and backslash must all be stored
    // and matched exactly.
    const QString hostile[] = {"O'Brien's", "'; DELETE FROM $$GENES; --", "a\"b%_\\"};
    for (const QString& name : hostile)
        ASSERT_TRUE(c->panel->SaveScheme(kSpecs, name, false)) << name.toStdString();
    ASSERT_TRUE(c->panel->SaveScheme(kSpecs, "keep", false));
    ASSERT_TRUE(c->panel->RefreshSchemeList());
    EXPECT_EQ(c->names().size(), 4);

    c->option.edtName->SetText("");
    ASSERT_TRUE(c->select("O'Brien's"));
    c->panel->OpenSelected();
    EXPECT_EQ(c->option.edtName->Text(), "O'Brien's; DELETE");

    const int index = c->names().indexOf("'; DELETE FROM $$GENES; --");
    EXPECT_TRUE(c->panel->RenameEntry(index, "x' OR '1'='1"));
    ASSERT_TRUE(c->select("O'Brien's"));
    c->panel->DeleteSelected();
    // Only the delete question appears. Saving, opening and renaming show nothing.
    EXPECT_EQ(messages.texts.size(), 1);  // the question only

    auto fresh = client();
    ASSERT_TRUE(fresh->panel->RefreshSchemeList());
    QStringList names = fresh->names();
    // Sorted, so the check does not depend on the server's row order.
    names.sort();
    EXPECT_EQ(names, (QStringList{"a\"b%_\\", "keep", "x' OR '1'='1"}));
}

TEST_P(SchemePanelTest, RenameRefusesEmptyLongExistingNamesAndIgnoresTheSameName)
{
    auto c = client();
    for (const char* name : {"甲", "乙"})
        ASSERT_TRUE(c->panel->SaveScheme("edtName.Text;", name, false));
    ASSERT_TRUE(c->panel->RefreshSchemeList());
    const struct {
        const char* name;
        QString newName;
        const char* message;
    } cases[] = {
        {"blank", "   ", "方案名不可空白!"},
        {"21 characters", QString(21, QChar(u'长')), "方案名长度不可大于20!"},
        {"another entry's name", "乙", "此方案名称已经存在！"},
        {"unchanged", "甲", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Messages messages;
        EXPECT_FALSE(c->panel->RenameEntry(c->names().indexOf("甲"), k.newName));
        EXPECT_EQ(messages.texts, k.message ? QStringList{QString::fromUtf8(k.message)} : QStringList{});
    }
    // Twenty characters is within the limit, and the new name reaches the server.
    EXPECT_TRUE(c->panel->RenameEntry(c->names().indexOf("甲"), QString(20, QChar(u'长'))));

    auto fresh = client();
    ASSERT_TRUE(fresh->panel->RefreshSchemeList());
    EXPECT_TRUE(fresh->names().contains(QString(20, QChar(u'长'))));
    EXPECT_FALSE(fresh->names().contains("甲"));
}

TEST_P(SchemePanelTest, InPlaceEditRenamesOrRestoresTheCaption)
{
    Messages messages;
    auto c = client();
    for (const char* name : {"甲", "乙"})
        ASSERT_TRUE(c->panel->SaveScheme("edtName.Text;", name, false));
    ASSERT_TRUE(c->panel->RefreshSchemeList());
    QTreeWidgetItem* item = c->list->topLevelItem(c->names().indexOf("甲"));
    // An in-place edit to an existing name is refused and the old caption put back. A free name is
    // kept and stored.
    item->setText(0, "乙");
    EXPECT_EQ(item->text(0), "甲");
    item->setText(0, "丙");
    EXPECT_EQ(item->text(0), "丙");
    ASSERT_TRUE(c->panel->RefreshSchemeList());
    EXPECT_TRUE(c->names().contains("丙"));
}

TEST_P(SchemePanelTest, DeleteAsksFirst)
{
    auto c = client();
    ASSERT_TRUE(c->panel->SaveScheme("edtName.Text;", "甲", false));
    ASSERT_TRUE(c->panel->RefreshSchemeList());
    Messages messages;
    messages.answer = mrNo;
    ASSERT_TRUE(c->select("甲"));
    c->panel->DeleteSelected();
    // The question ends with the scheme's name. mrNo leaves it in the list.
    EXPECT_EQ(messages.texts, QStringList{"确实要删除此方案吗？甲"});
    EXPECT_EQ(c->names(), QStringList{"甲"});
    messages.answer = mrYes;
    c->select("甲");
    c->panel->DeleteSelected();
    EXPECT_TRUE(c->names().isEmpty());
}

TEST_P(SchemePanelTest, SavingAnExistingNameNeedsOverwrite)
{
    auto c = client();
    c->option.edtName->SetText("first");
    ASSERT_TRUE(c->panel->SaveScheme("edtName.Text;", "甲", false));
    c->option.edtName->SetText("second");
    // An existing name is refused unless overwrite is true. The overwritten value is what opens.
    EXPECT_FALSE(c->panel->SaveScheme("edtName.Text;", "甲", false));
    EXPECT_TRUE(c->panel->SaveScheme("edtName.Text;", "甲", true));
    c->option.edtName->SetText("");
    ASSERT_TRUE(c->panel->RefreshSchemeList());
    c->select("甲");
    c->panel->OpenSelected();
    EXPECT_EQ(c->option.edtName->Text(), "second");
}

TEST_P(SchemePanelTest, ATraditionalChineseClientReadsASchemeSavedByASimplifiedOne)
{
    auto gb = client();
    gb->option.edtName->SetText("进货单号");
    ASSERT_TRUE(gb->panel->SaveScheme("edtName.Text;", "采购方案", false));

    const CodePageSettings big5Interface{"950", "950", "936", 2, 2};
    // Only this client has a converter. The name and value saved by the first client come back in
    // traditional characters.
    auto big5 = client(std::make_unique<TCodeConverter>(nullptr, big5Interface, VYLANGUAGE_PATH));
    ASSERT_TRUE(big5->panel->RefreshSchemeList());
    EXPECT_EQ(big5->names(), QStringList{"採購方案"});
    big5->select("採購方案");
    big5->panel->OpenSelected();
    EXPECT_EQ(big5->option.edtName->Text(), "進貨單號");

    // A scheme saved by the traditional client is stored in the server's script.
    ASSERT_TRUE(big5->panel->SaveScheme("edtName.Text;", "進貨", false));
    ASSERT_TRUE(gb->panel->RefreshSchemeList());
    // The first client, with no converter, sees the name in simplified characters, so the second
    // client converted it back before saving.
    EXPECT_TRUE(gb->names().contains("进货"));
}

TEST_P(SchemePanelTest, ViewStylesCycleAndCheckTheirMenuItem)
{
    auto c = client();
    const TListView::TViewStyle expected[] = {TListView::vsSmallIcon, TListView::vsList, TListView::vsReport,
                                              TListView::vsIcon};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        c->viewButton->OnClick(c->viewButton);
        EXPECT_EQ(c->list->ViewStyle(), expected[i]);
        // Each click moves to the next style and checks the menu item with the next index,
        // wrapping after four.
        EXPECT_TRUE(c->views[std::size_t((i + 1) % 4)]->isChecked());
    }
    // A menu item sets its style directly.
    c->views[2]->Click();
    EXPECT_EQ(c->list->ViewStyle(), TListView::vsList);
}

TEST_P(SchemePanelTest, WithoutAnApplicationServerNothingIsListedOrSaved)
{
    auto c = client();
    // With no module behind the connection, refresh and save both return false.
    c->connection.setLocalServer(nullptr);
    EXPECT_FALSE(c->panel->RefreshSchemeList());
    EXPECT_FALSE(c->panel->SaveScheme("edtName.Text;", "甲", false));
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemePanelTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendParamName);

TEST_P(SchemePanelTest, TheGenesValidatorFindsASchemeOnlyByItsExactKey)
{
    auto c = client();
    ASSERT_TRUE(c->panel->SaveScheme("edtName.Text;", "O'Brien's", false));
    DispatchPtr validator = CreateOleObject("VykHost.Services")->get("Com_Validator").toDispatch();
    const struct {
        const char* name;
        const char* user;
        bool exists;
    } cases[] = {
        {"O'Brien's", "U001", true},
        {"O'Brien", "U001", false},
        {"O'Brien's", "U002", false},
        {"x' OR '1'='1", "U001", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.name) + " " + k.user);
        // The arguments are the check name, a code, a context, the name, user and program array,
        // and an empty slot for the reference call. Only the exact name with its user is found.
        std::vector<Variant> args{"GENES", "01", "ctx1", VarArrayOf({k.name, k.user, "TARN52"}), Variant()};
        EXPECT_EQ(validator->callRef("CheckValue", args), Variant(k.exists));
    }
}
