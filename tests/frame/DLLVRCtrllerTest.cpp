// The report controller driven the way the host drives it, with the test option form.

#include "TestOptionForm.h"

#include "frame/DLLFunc.h"
#include "frame/DLLVRCtrller.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>

using namespace vyk;

namespace {

// Lets a queued form close run, as the host's message loop would.
void RunPendingEvents()
{
    // Outside a running event loop, processEvents does not perform deleteLater deletions, so those
    // deferred deletions are flushed explicitly.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FrameController : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Init builds its form through this global factory, so every controller in these tests
        // creates a TTestOptionForm.
        frmVRBaseOptClass = &CreateFormOfClass<TTestOptionForm>;
        // Form calls and controller notifications go into the same events vector, so a test can
        // check their relative order.
        TTestOptionForm::Log = [this](const std::string& line) { events.push_back(line); };
        ctrl = std::make_unique<TDLLVRCtrller>();
        controller = ctrl.get();
        // The handler is a code and data pair, and RecordNotify receives this as its data
        // argument.
        ctrl->OnNotify = {&RecordNotify, this};
    }

    void TearDown() override
    {
        // The controller is destroyed while the logger and handler still point at this fixture, so
        // the notifications sent during its destruction are recorded; only after that can
        // LiveCount be checked.
        ctrl.reset();
        EXPECT_EQ(TTestOptionForm::LiveCount, 0);
        frmVRBaseOptClass = nullptr;
        // Resetting the factory and logger keeps later tests from creating test forms by default
        // or writing into this fixture's vector.
        TTestOptionForm::Log = [](const std::string&) {};
    }

    static void RecordNotify(void* data, std::int32_t code, TDLLBaseController* sender)
    {
        auto* self = static_cast<FrameController*>(data);
        // Each notification must name as its sender the controller this fixture created.
        EXPECT_EQ(sender, self->controller);
        self->events.push_back("notify " + std::to_string(code));
    }

    TTestOptionForm* form() const { return dynamic_cast<TTestOptionForm*>(ctrl->Form); }

    int count(const std::string& event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // The five host values handed to Init; the first two come back as the first two elements of
    // GetFormInfo.
    static Variant HostParams() { return VarArrayOf({"796", "SDTest60", "SDTest60", 0, ""}); }

public:
    std::vector<std::string> events;
    std::unique_ptr<TDLLVRCtrller> ctrl;
    TDLLBaseController* controller = nullptr;  // stays valid for notifications sent while it dies
};

// The vtable offset that the Itanium ABI stores in a pointer to a virtual member function.
template <class Member>
std::ptrdiff_t SlotOf(Member member)
{
    struct Representation {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } rep{};
    // Under the Itanium ABI a pointer to member function is two words: a function word and a this
    // adjustment.
    static_assert(sizeof(member) == sizeof(rep));
    std::memcpy(&rep, &member, sizeof(rep));
    EXPECT_EQ(rep.ptr & 1u, 1u) << "not a virtual member";
    // For a virtual function, ptr holds one plus the byte offset of its vtable entry. With 8-byte
    // pointers, slot 4 is stored as 33, and (33 - 1) / 8 gives 4.
    return static_cast<std::ptrdiff_t>((rep.ptr - 1) / sizeof(void*));
}

// The entry at `slot` of the object's vtable, as a host that calls by slot number sees it.
template <class Fn>
Fn VtableEntry(TDLLBaseController* object, int slot)
{
    // The object's first word points to its vtable. The entry is cast to a free function that
    // takes the object as its first argument, which is where the ABI passes this.
    void** vtable = *reinterpret_cast<void***>(object);
    return reinterpret_cast<Fn>(vtable[slot]);
}

TEST(FrameLayout, OperationsOccupyTheirSlotsInOrder)
{
    using C = TDLLBaseController;
    const std::ptrdiff_t slots[] = {
        SlotOf(&C::GetVersion), SlotOf(&C::GetVisible),  SlotOf(&C::SetVisible),  SlotOf(&C::GetHandle),
        SlotOf(&C::Init),       SlotOf(&C::SetCondition), SlotOf(&C::Execute),    SlotOf(&C::ShowModal),
        SlotOf(&C::FreeForm),   SlotOf(&C::GetFormInfo), SlotOf(&C::IsFormFreed), SlotOf(&C::DoCreated),
        SlotOf(&C::DoShow),     SlotOf(&C::DoHide),      SlotOf(&C::DoDestroy),   SlotOf(&C::DoNotify320),
        SlotOf(&C::Notify),     SlotOf(&C::CloseDesigner),
    };
    // Slot i must hold the i-th listed operation, so reordering the operations or inserting a
    // virtual among them shifts the numbers a host calls by.
    for (std::ptrdiff_t i = 0; i < std::ssize(slots); ++i)
        EXPECT_EQ(slots[i], i);
}

TEST(FrameLayout, FieldsKeepTheirOrderAndWidths)
{
    TDLLVRCtrller c;
    const auto at = [](const auto& field) { return reinterpret_cast<std::uintptr_t>(&field); };
    // Only the order of the fields is checked, not exact offsets; the static_asserts below pin the
    // widths.
    EXPECT_LT(at(c.Reserved1), at(c.HostObject));
    EXPECT_LT(at(c.HostObject), at(c.ReturnCode));
    EXPECT_LT(at(c.ReturnCode), at(c.ReturnValue));
    EXPECT_LT(at(c.ReturnValue), at(c.OnNotify));
    EXPECT_LT(at(c.OnNotify), at(c.Form));
    EXPECT_LT(at(c.Form), at(c.Reserved2));
    EXPECT_LT(at(c.Reserved2), at(c.OldOnShow));
    EXPECT_LT(at(c.OldOnShow), at(c.OldOnHide));
    EXPECT_LT(at(c.OldOnHide), at(c.OldOnDestroy));
    static_assert(sizeof(c.Reserved1) == 4 && sizeof(c.ReturnCode) == 4 && sizeof(c.Reserved2) == 4);
    static_assert(sizeof(LongBool) == 4 && sizeof(WordBool) == 2);
    static_assert(sizeof(TNotifyMethod) == 2 * sizeof(void*));
    // A new controller is all zero.
    EXPECT_EQ(c.ReturnCode, 0);
    EXPECT_TRUE(c.HostObject.isEmpty());
    EXPECT_TRUE(c.ReturnValue.isEmpty());
    EXPECT_EQ(c.OnNotify.Code, nullptr);
    EXPECT_EQ(c.Form, nullptr);
}

TEST_F(FrameController, HostCallingBySlotReachesTheOperations)
{
    using GetVisibleFn = LongBool (*)(TDLLBaseController*);
    using IsFormFreedFn = bool (*)(TDLLBaseController*);
    using NotifyFn = void (*)(TDLLBaseController*, std::int32_t);
    using InitFn = std::int32_t (*)(TDLLBaseController*, Variant*);
    using SetVisibleFn = void (*)(TDLLBaseController*, WordBool);
    using DeletingDestructorFn = void (*)(TDLLBaseController*);

    TDLLBaseController* c = ctrl.get();
    // Before Init there is no form, so the GetVisible slot answers 0 and the IsFormFreed slot
    // answers true.
    EXPECT_EQ(VtableEntry<GetVisibleFn>(c, 1)(c), 0);
    EXPECT_TRUE(VtableEntry<IsFormFreedFn>(c, 10)(c));
    // 0x140 is 320, which is why the first recorded event reads "notify 320".
    VtableEntry<NotifyFn>(c, 16)(c, 0x140);
    // A by-value Variant goes by invisible reference, as the ABI passes non-trivial objects.
    Variant params = HostParams();
    EXPECT_EQ(VtableEntry<InitFn>(c, 4)(c, &params), 0);
    // -1 is the WordBool for true, and GetVisible then reports -1 as well.
    VtableEntry<SetVisibleFn>(c, 2)(c, -1);
    EXPECT_EQ(VtableEntry<GetVisibleFn>(c, 1)(c), -1);
    EXPECT_FALSE(VtableEntry<IsFormFreedFn>(c, 10)(c));
    // The deleting destructor sits right after the two destructor entries that follow slot 17.
    VtableEntry<DeletingDestructorFn>(c, 19)(ctrl.release());
    // Destroying a shown form records OnDestroy and 304 with no hide event in between.
    EXPECT_EQ(events, (std::vector<std::string>{"notify 320", "notify 256", "form Init " + params.debugString(),
                                                "form OnShow", "notify 272", "form OnDestroy", "notify 304"}));
}

TEST_F(FrameController, WithoutAFormEveryOperationAnswersItsDefault)
{
    // With no form, every call leaves its out parameter as given or returns its default: -1 from
    // the status calls, 2 from ShowModal, 0 for visibility and handle, and no notification at all.
    std::u16string version = u"untouched";
    ctrl->GetVersion(version);
    EXPECT_EQ(version, u"untouched");
    EXPECT_EQ(ctrl->GetVisible(), 0);
    EXPECT_EQ(ctrl->GetHandle(), 0u);
    Variant modal;
    ctrl->ShowModal(modal);
    EXPECT_EQ(modal, Variant(2));
    Variant info = "untouched";
    EXPECT_EQ(ctrl->GetFormInfo(info), -1);
    EXPECT_EQ(info, Variant("untouched"));
    EXPECT_TRUE(ctrl->IsFormFreed());
    EXPECT_EQ(ctrl->SetCondition(VarArrayOf({"a", "b"})), -1);
    EXPECT_EQ(ctrl->Execute(5, 0, VarArrayOf({true})), -1);
    EXPECT_EQ(ctrl->Execute(11, 0, VarArrayOf({"K", 0, "f", 96, ""})), -1);
    ctrl->SetVisible(-1);
    ctrl->FreeForm();
    ctrl->CloseDesigner();
    EXPECT_TRUE(events.empty());
}

TEST_F(FrameController, WithAFormOperationsReachTheForm)
{
    ASSERT_EQ(ctrl->Init(HostParams()), 0);
    ASSERT_NE(form(), nullptr);
    std::u16string version;
    ctrl->GetVersion(version);
    EXPECT_EQ(version, u"test-1.0");
    EXPECT_EQ(ctrl->GetVisible(), 0);
    EXPECT_NE(ctrl->GetHandle(), 0u);

    Variant info;
    ASSERT_EQ(ctrl->GetFormInfo(info), 0);
    // GetFormInfo fills a zero-based array of four: the two host values, the form's ProgramId and
    // the text "Test form".
    ASSERT_TRUE(info.isArray());
    EXPECT_EQ(VarArrayLowBound(info, 1), 0);
    EXPECT_EQ(VarArrayHighBound(info, 1), 3);
    EXPECT_EQ(info, VarArrayOf({"796", "SDTest60", form()->ProgramId, "Test form"}));

    // Any non-zero value shows the form, and GetVisible answers -1 for visible; showing a
    // minimised form also restores it.
    ctrl->SetVisible(1);
    EXPECT_EQ(ctrl->GetVisible(), -1);
    form()->showMinimized();
    ctrl->SetVisible(-1);
    EXPECT_FALSE(form()->isMinimized());
    ctrl->SetVisible(0);
    EXPECT_EQ(ctrl->GetVisible(), 0);

    // ShowModal returns whatever ModalResult the form holds.
    form()->ModalResult = 6;
    Variant modal;
    ctrl->ShowModal(modal);
    EXPECT_EQ(modal, Variant(6));

    EXPECT_EQ(ctrl->SetCondition(Variant::null()), -1);
    EXPECT_EQ(ctrl->SetCondition("not an array"), -1);  // the form's exception is swallowed
    // A null or non-array condition gives -1; with an array only element 1 reaches the form, as
    // the logged line shows.
    EXPECT_EQ(ctrl->SetCondition(VarArrayOf({"env", "fields"})), 0);
    ctrl->CloseDesigner();
    EXPECT_EQ(count("form SetHostConditions \"fields\""), 1);
    EXPECT_EQ(count("form CloseDesigner"), 1);
}

TEST_F(FrameController, InitHandsTheFormTheModuleAndHostObject)
{
    // A HostObject set on the controller before Init is copied into the form.
    ctrl->HostObject = "host";
    ASSERT_EQ(ctrl->Init(HostParams()), 0);
    EXPECT_EQ(form()->HostObject, Variant("host"));
#if defined(TARN52_EDITION_CHT)
    EXPECT_EQ(form()->ModuleFileName, "");  // this edition's form finds its library by itself
#else
    // Code of this test program, so the loader names the test executable.
    const std::filesystem::path module = form()->ModuleFileName;
    EXPECT_TRUE(module.is_absolute());
    EXPECT_EQ(std::filesystem::canonical(module), std::filesystem::canonical("/proc/self/exe"));
    EXPECT_LE(QString::fromStdString(form()->ModuleFileName).size(), 260);
#endif
    // Notification 256 comes after creation, before the form initialises.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "notify 256");
    EXPECT_EQ(events[1].rfind("form Init", 0), 0u);
}

TEST_F(FrameController, ExecuteReadsTheParamsByKind)
{
    const Variant keys = VarArrayOf({"5801", "20240101001"});
    const std::string k = keys.debugString();
    struct Case {
        const char* name;
        int kind;
        Variant params;
        std::string call;  // empty: the form is not called
    } cases[] = {
        {"run preview", 5, VarArrayOf({true}), "form Run true"},
        {"run print", 5, VarArrayOf({false}), "form Run false"},
        {"keys", 6, VarArrayOf({true, keys}), "form RunForKeys " + k + " true"},
        {"output, five elements", 11, VarArrayOf({keys, 2, "/tmp/slip", 300, "mail"}),
         "form OutputForKeys " + k + " kind=2 dpi=300 file=/tmp/slip extra=mail"},
        {"output, element 3 not a number", 11, VarArrayOf({keys, 1, "/tmp/slip", "high"}),
         "form OutputForKeys " + k + " kind=1 dpi=96 file=/tmp/slip extra="},
        {"output, element 3 missing", 11, VarArrayOf({keys, 0, "/tmp/slip"}),
         "form OutputForKeys " + k + " kind=0 dpi=96 file=/tmp/slip extra="},
        {"output, four elements", 11, VarArrayOf({keys, 3, "/tmp/slip", 150}),
         "form OutputForKeys " + k + " kind=3 dpi=150 file=/tmp/slip extra="},
        {"unknown kind", 7, VarArrayOf({true}), ""},
    };
    ASSERT_EQ(ctrl->Init(HostParams()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Kind 5 hands element 0 to Run. Kind 6 passes element 1 as keys and element 0 as the
        // flag. Kind 11 reads keys, kind, file, dpi and extra from elements 0 to 4, using dpi 96
        // when element 3 is absent or not a number and an empty extra when element 4 is absent.
        // Any other kind returns -1 without calling the form.
        const int result = ctrl->Execute(c.kind, 12345, c.params);
        if (c.call.empty()) {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(events.empty());
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(events, std::vector<std::string>{c.call});
        }
    }
    // When the form reports failure, Execute returns -1 even though the form was called.
    form()->OperationResult = false;
    EXPECT_EQ(ctrl->Execute(5, 0, VarArrayOf({true})), -1);
    EXPECT_EQ(ctrl->Execute(11, 0, VarArrayOf({keys, 0, "/tmp/slip"})), -1);
}

TEST_F(FrameController, ExecuteLetsBadParamsRaise)
{
    ASSERT_EQ(ctrl->Init(HostParams()), 0);
    events.clear();
    const Variant keys = VarArrayOf({"K"});
    const Variant bad[] = {
        Variant(),                                               // not an array
        VarArrayOf({}),                                          // no element 0
        VarArrayOf({keys}),                                      // kind 11 without element 1
        VarArrayOf({keys, "png", "/tmp/slip"}),                  // kind not a number
        VarArrayOf({keys, 1, "/tmp/slip", 96, VarArrayOf({})}),  // element 4 not a text
    };
    for (const Variant& params : bad) {
        SCOPED_TRACE(params.debugString());
        // Unlike SetCondition, Execute lets the VariantError from reading bad params reach the
        // caller, and the form is not called first.
        EXPECT_THROW(ctrl->Execute(11, 0, params), VariantError);
    }
    // Kind 6 raises too when element 1, the keys, is absent.
    EXPECT_THROW(ctrl->Execute(6, 0, VarArrayOf({true})), VariantError);
    EXPECT_TRUE(events.empty());
}

TEST_F(FrameController, UserCloseCopiesTheResultsAndNotifiesOnce)
{
    ASSERT_EQ(ctrl->Init(HostParams()), 0);
    ctrl->SetVisible(-1);
    events.clear();
    form()->close();
    // A user close runs hide and its notification, then destruction once the deferred deletion is
    // flushed.
    RunPendingEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"form OnHide", "notify 288", "form OnDestroy", "notify 304"}));
    EXPECT_TRUE(ctrl->IsFormFreed());
    // The test form's results are copied into ReturnCode and ReturnValue before the form is gone.
    EXPECT_EQ(ctrl->ReturnCode, 7);
    EXPECT_EQ(ctrl->ReturnValue, Variant("closed by user"));
    ctrl->FreeForm();
    ctrl.reset();
    // Neither the later FreeForm nor the controller's destruction sends 304 a second time.
    EXPECT_EQ(count("notify 304"), 1);
}

TEST_F(FrameController, FreeFormDuringTheDestroyNotificationIsIgnored)
{
    ASSERT_EQ(ctrl->Init(HostParams()), 0);
    // A host that answers 304 by freeing the form again.
    ctrl->OnNotify = {[](void* data, std::int32_t code, TDLLBaseController* sender) {
                          static_cast<FrameController*>(data)->events.push_back("notify " + std::to_string(code));
                          if (code == NotifyFormDestroyed)
                              sender->FreeForm();
                      },
                      this};
    events.clear();
    ctrl->FreeForm();
    EXPECT_EQ(events, (std::vector<std::string>{"form OnDestroy", "notify 304"}));
    EXPECT_TRUE(ctrl->IsFormFreed());
    // When the host frees the form, ReturnCode and ReturnValue stay at their zero values, unlike
    // the user close above.
    EXPECT_EQ(ctrl->ReturnCode, 0);
    EXPECT_TRUE(ctrl->ReturnValue.isEmpty());
}

// A controller whose memory outlives its deletion, filled with a pattern, so that a test sees
// whether anything still writes to it after the host freed it.
class KeptController : public TDLLVRCtrller {
public:
    static constexpr unsigned char Freed = 0xA5;
    static inline std::span<unsigned char> Remains;

    // Allocation goes through the global operator new so the block can later be released with the
    // global ::operator delete.
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* memory, std::size_t size)
    {
        // The block is filled with the pattern and kept rather than released, so the test can
        // still read it after the delete.
        std::memset(memory, Freed, size);
        Remains = {static_cast<unsigned char*>(memory), size};
    }
};

TEST_F(FrameController, HostFreeingTheControllerOnTheDestroyNotificationFindsNothingWrittenAfterwards)
{
    struct Case {
        const char* name;
        void (*destroyForm)(TDLLVRCtrller&);
    };
    const Case cases[] = {
        {"the user closes the form",
         [](TDLLVRCtrller& c) {
             c.SetVisible(-1);
             c.Form->FormWidget()->close();
             RunPendingEvents();
         }},
        {"the host frees the form", [](TDLLVRCtrller& c) { c.FreeForm(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared on each round so that a span left from the previous case cannot satisfy the
        // check that this controller was freed.
        KeptController::Remains = {};
        auto* kept = new KeptController;
        // A host that frees the controller as soon as it learns the form is gone.
        kept->OnNotify = {[](void*, std::int32_t code, TDLLBaseController* sender) {
                              if (code == NotifyFormDestroyed)
                                  delete sender;
                          },
                          nullptr};
        ASSERT_EQ(kept->Init(HostParams()), 0);
        c.destroyForm(*kept);
        ASSERT_FALSE(KeptController::Remains.empty()) << "the controller was not freed";
        // Every byte still holding the pattern shows that nothing touched the controller after it
        // was freed.
        EXPECT_TRUE(std::all_of(KeptController::Remains.begin(), KeptController::Remains.end(),
                                [](unsigned char b) { return b == KeptController::Freed; }));
        EXPECT_EQ(TTestOptionForm::LiveCount, 0);
        ::operator delete(KeptController::Remains.data());
    }
}

TEST_F(FrameController, SecondInitOnALiveFormKeepsOneHook)
{
    ASSERT_EQ(ctrl->Init(HostParams()), 0);
    TTestOptionForm* first = form();
    // The second Init is refused and the same form stays in place.
    EXPECT_EQ(ctrl->Init(HostParams()), -1);  // the form refuses a second initialisation
    EXPECT_EQ(form(), first);
    events.clear();
    ctrl->SetVisible(-1);
    ctrl->SetVisible(0);
    ctrl->FreeForm();
    // Each show, hide and destroy step appears once; handlers installed a second time by the
    // refused Init would double them.
    EXPECT_EQ(events, (std::vector<std::string>{"form OnShow", "notify 272", "form OnHide", "notify 288",
                                                "form OnDestroy", "notify 304"}));
}

TEST_F(FrameController, SecondInitAfterTheFormWasDestroyedMakesANewForm)
{
    ASSERT_EQ(ctrl->Init(HostParams()), 0);
    ctrl->FreeForm();
    ASSERT_TRUE(ctrl->IsFormFreed());
    events.clear();
    ASSERT_EQ(ctrl->Init(HostParams()), 0);
    ASSERT_NE(form(), nullptr);
    // Only the new form is alive, because the old one was already destroyed.
    EXPECT_EQ(TTestOptionForm::LiveCount, 1);
    ctrl->SetVisible(-1);
    // The sequence starts again with 256 before the new form's Init, as on first use.
    EXPECT_EQ(events, (std::vector<std::string>{"notify 256", "form Init " + HostParams().debugString(),
                                                "form OnShow", "notify 272"}));
}

TEST_F(FrameController, FailedInitLeavesAHiddenFormThatFreeFormReleases)
{
    // With these three values Init returns -1, yet the form it created stays alive and hidden
    // until FreeForm releases it.
    EXPECT_EQ(ctrl->Init(VarArrayOf({"796", "", ""})), -1);
    EXPECT_FALSE(ctrl->IsFormFreed());
    EXPECT_EQ(ctrl->GetVisible(), 0);
    ctrl->FreeForm();
    EXPECT_TRUE(ctrl->IsFormFreed());
    EXPECT_EQ(count("notify 304"), 1);
}

TEST_F(FrameController, DestructorFreesALiveForm)
{
    ASSERT_EQ(ctrl->Init(HostParams()), 0);
    ctrl->OnNotify = {};  // notifications are dropped without a handler
    events.clear();
    // Destroying the controller frees its live form, so OnDestroy still runs although no
    // notification is recorded.
    ctrl.reset();
    EXPECT_EQ(events, std::vector<std::string>{"form OnDestroy"});
    EXPECT_EQ(TTestOptionForm::LiveCount, 0);
}

TEST_F(FrameController, UnsetClassReferencesRaiseInternalErrors)
{
    frmVRBaseOptClass = nullptr;
    try {
        ctrl->Init(HostParams());
        ADD_FAILURE() << "Init did not raise";
    } catch (const std::exception& e) {
        // The message has to match exactly, including the \r separator.
        EXPECT_STREQ(e.what(), "Vyk DLL Internal Error :\rNot Assign \"frmVRBaseOptClass\" varible");
    }
    // The failed Init leaves no form behind.
    EXPECT_TRUE(ctrl->IsFormFreed());

    // The library start registered the controller class.
    std::unique_ptr<TDLLBaseController> fromExport(GetController());
    EXPECT_NE(dynamic_cast<TDLLVRCtrller*>(fromExport.get()), nullptr);
    const TDLLControllerClass registered = DLLControllerClass;
    // With that registration cleared GetController raises, and the saved class is put back
    // afterwards so later tests still get a controller.
    DLLControllerClass = nullptr;
    try {
        fromExport.reset(GetController());
        ADD_FAILURE() << "GetController did not raise";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Vyk DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible");
    }
    DLLControllerClass = registered;
}

}  // namespace
