// A control created through the library's class factory and driven through
// its two interfaces alone: every member by name and identifier, every event
// from the headless input, the site's notifications and the library's counts.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

#include "component/ComponentHost.h"

namespace marlwick::test {
namespace {

constexpr int32_t kFontDispid = -512;

// One row of the call table below. The default Variant as expected stands for a call that gives no
// result.
struct MemberCall {
    const char* name;
    int32_t dispid;
    uint16_t kind;
    std::vector<Variant> args;
    Variant expected;  // the result
};

class ControlObjectTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        if (HasFatalFailure()) return;
        control = createOn(site);
        ASSERT_TRUE(control);
        view = control.query<HeadlessView>();
        ASSERT_TRUE(view);
    }
    void TearDown() override {
        view.reset();
        control.reset();
        ComponentTest::TearDown();
    }

    RecordingSite site{400, 300};
    Ref<TabulonInterface> control;
    Ref<HeadlessView> view;
};

// Loads two lines of two cells through the interface: the control reports
// no mouse event before something is loaded.
void loadSmallFile(TabulonInterface& control, const TempDir& dir) {
    const Variant args[] = {Variant(dir.write("small.txt", "a\tb\r\nc\td\r\n")), Variant(int32_t{0})};
    Variant loaded;
    // ASSERT returns from this helper only, so after a failure here the calling test carries on.
    ASSERT_EQ(control.Invoke(0x600300d1, kInvokeMethod, args, 2, &loaded), kS_OK);
    ASSERT_EQ(loaded, Variant(true));
}

TEST_F(ControlObjectTest, EveryMemberIsCalledByNameAndByIdentifier) {
    const std::string file = dir.write("timesheet.txt",
                                       "Works No\tEmployee Name\tAmount\r\n"
                                       "W1\tMary Smith\t12.50\r\n"
                                       "W2\tJohn Byrne\t3\r\n");
    const int32_t orange = 0x0033AAFF;
    const int32_t systemText = static_cast<int32_t>(0x80000008u);
    // In an order where each call shows the one before it worked.
    const std::vector<MemberCall> calls = {
        {"HasHeaders", 0x680300ab, kInvokePropertyPut, {true}, {}},
        {"HasHeaders", 0x680300ab, kInvokePropertyGet, {}, Variant(true)},
        {"OpenFile", 0x600300d1, kInvokeMethod, {Variant(file), int32_t{0}}, Variant(true)},
        {"Rows", 0x680300b1, kInvokePropertyGet, {}, Variant(int32_t{2})},
        {"Cols", 0x680300b2, kInvokePropertyGet, {}, Variant(int32_t{3})},
        {"CheckedRowsCount", 0x68030112, kInvokePropertyGet, {}, Variant(int32_t{2})},
        {"SelectNone", 0x600300e3, kInvokeMethod, {}, {}},
        {"GetChecked", 0x600300e7, kInvokeMethod, {Variant("1")}, Variant(false)},
        {"SelectAll", 0x600300e2, kInvokeMethod, {}, {}},
        {"GetChecked", 0x600300e7, kInvokeMethod, {int32_t{2}}, Variant(true)},
        {"GetCellText", 0x600300b4, kInvokeMethod, {int32_t{1}, int32_t{1}}, Variant("Mary Smith")},
        {"GetCellValue", 0x600300b5, kInvokeMethod, {int32_t{1}, 2.0}, Variant(Currency{125000})},
        {"SetMapList", 0x600300e6, kInvokeMethod, {Variant("Works No,Employee Name,Amount")}, {}},
        {"SetAllFieldMappings", 0x60030114, kInvokeMethod, {Variant("Works No\t(Ignore)\tAmount")}, {}},
        {"GetAllFieldMappings", 0x60030113, kInvokeMethod, {}, Variant("Works No\t(Ignore)\tAmount")},
        {"GetFieldMappingForCol", 0x600300b3, kInvokeMethod, {int32_t{2}}, Variant("Amount")},
        {"SetEmpList", 0x600300d2, kInvokeMethod, {Variant("G1\tMary Smith\tW1\tP1\r\nG2\tJohn Byrne\tW2\tP2\r\n")}, {}},
        {"FindBy", 0x600300e4, kInvokeMethod, {Variant("W2"), int32_t{2}}, Variant(int32_t{1})},
        {"MatchWith", 0x680300e8, kInvokePropertyPut, {int32_t{1}}, {}},
        {"MatchWith", 0x680300e8, kInvokePropertyGet, {}, Variant(int32_t{1})},
        {"MatchUp", 0x600300e5, kInvokeMethod, {}, {}},
        {"GetEmployeeDataForLine", 0x60030111, kInvokeMethod, {int32_t{2}, int32_t{1}}, Variant("John Byrne")},
        {"BackColor", 0x680300b0, kInvokePropertyPut, {orange}, {}},
        {"BackColor", 0x680300b0, kInvokePropertyGet, {}, Variant(orange)},
        {"ForeColor", 0x680300af, kInvokePropertyPut, {systemText}, {}},
        {"ForeColor", 0x680300af, kInvokePropertyGet, {}, Variant(systemText)},
        {"Enabled", 0x680300ae, kInvokePropertyPut, {false}, {}},
        {"Enabled", 0x680300ae, kInvokePropertyGet, {}, Variant(false)},
        {"BackStyle", 0x680300ad, kInvokePropertyPut, {int16_t{0}}, {}},
        {"BackStyle", 0x680300ad, kInvokePropertyGet, {}, Variant(int16_t{0})},
        {"BorderStyle", 0x680300ac, kInvokePropertyPut, {Variant("1")}, {}},
        {"BorderStyle", 0x680300ac, kInvokePropertyGet, {}, Variant(int16_t{1})},
        {"LayoutRectangles", 0x600300cc, kInvokeMethod, {}, {}},
        {"Refresh", 0x600300b6, kInvokeMethod, {}, {}},
        {"MouseWheel", 0x6003013f, kInvokeMethod, {int32_t{0}, int32_t{-120}, int32_t{0}, int32_t{0}}, {}},
    };
    std::set<std::pair<int32_t, uint16_t>> reached;
    for (const MemberCall& c : calls) {
        SCOPED_TRACE(c.name);
        int32_t id = 0;
        ASSERT_EQ(control->GetIDsOfNames(c.name, &id), kS_OK);
        EXPECT_EQ(id, c.dispid);
        std::string lower(c.name);
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        int32_t idOfLower = 0;
        EXPECT_EQ(control->GetIDsOfNames(lower.c_str(), &idOfLower), kS_OK);
        EXPECT_EQ(idOfLower, c.dispid);
        Variant result = Variant("not set");
        EXPECT_EQ(control->Invoke(c.dispid, c.kind, c.args.data(), static_cast<uint32_t>(c.args.size()), &result),
                  kS_OK);
        EXPECT_EQ(result, c.expected);
        reached.insert({c.dispid, c.kind});
    }

    int32_t fontId = 0;
    ASSERT_EQ(control->GetIDsOfNames("Font", &fontId), kS_OK);
    EXPECT_EQ(fontId, kFontDispid);
    StdFont font;
    ASSERT_EQ(control->InvokeFont(kFontDispid, kInvokePropertyGet, &font), kS_OK);
    EXPECT_EQ(font.Name(), "DejaVu Sans");
    font.Name("DejaVu Serif").Size(12);
    ASSERT_EQ(control->InvokeFont(kFontDispid, kInvokePropertyPutRef, &font), kS_OK);
    StdFont back;
    ASSERT_EQ(control->InvokeFont(kFontDispid, kInvokePropertyGet, &back), kS_OK);
    EXPECT_EQ(back.Name(), "DejaVu Serif");
    EXPECT_EQ(back.Size(), 12);
    reached.insert({kFontDispid, kInvokePropertyGet});
    reached.insert({kFontDispid, kInvokePropertyPutRef});
    // The 36 members of the interface, each kind of each.
    EXPECT_EQ(reached.size(), 36u);

    // The appearance writes reached the site as the container's notices.
    EXPECT_EQ(site.changedKeys, (std::vector<std::string>{"MatchWith", "BackColor", "ForeColor", "Enabled",
                                                          "BackStyle", "BorderStyle", "Font"}));
}

// The fixture has already created the control, so the first checks see only what creation itself
// told or asked the site.
TEST_F(ControlObjectTest, TheSiteGivesTheSizeAndHearsTheMiscStatusOnce) {
    EXPECT_EQ(site.sizeAsked, 1);
    EXPECT_EQ(site.miscStatuses, std::vector<uint32_t>{0x20191});
    EXPECT_TRUE(site.changedKeys.empty());
    int32_t width = 0;
    int32_t height = 0;
    // A null buffer with a capacity of 0 asks for the size only: both dimensions are filled in and
    // the status is kS_FALSE instead of kS_OK.
    EXPECT_EQ(view->Snapshot(&width, &height, nullptr, 0), kS_FALSE);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);

    ASSERT_EQ(view->Resize(320, 200), kS_OK);
    // The fill is a value that drawing is not expected to produce, so any pixel left untouched can
    // be counted afterwards.
    std::vector<uint32_t> pixels(320 * 200, 0xDEADBEEF);
    // One pixel too few is refused outright; the capacity counts pixels, not bytes.
    EXPECT_EQ(view->Snapshot(&width, &height, pixels.data(), pixels.size() - 1), kE_NOT_SUFFICIENT_BUFFER);
    ASSERT_EQ(view->Snapshot(&width, &height, pixels.data(), pixels.size()), kS_OK);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    // The empty grid's white data area and its grey frames, no pixel left as it was.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xDEADBEEFu), 0);
    // White is 0xFFFFFF with the top byte zero, so pixels have to be compared without an opaque
    // alpha.
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xFFFFFFu), 0);
    EXPECT_EQ(std::set<uint32_t>(pixels.begin(), pixels.end()).size() > 1, true);
}

// Drives the view with each kind of input and compares the whole recorded list, so a missing,
// extra or reordered event fails the test.
TEST_F(ControlObjectTest, EveryEventReachesTheSinkFromTheHeadlessInput) {
    loadSmallFile(*control, dir);
    RecordingSink sink;
    uint32_t cookie = 0;
    ASSERT_EQ(control->Advise(&sink, &cookie), kS_OK);
    EXPECT_NE(cookie, 0u);
    // Starts as "unset" so that the empty name found below must have been written by the call.
    char focused[16] = "unset";
    ASSERT_EQ(view->FocusedWindow(focused, sizeof focused), kS_OK);
    EXPECT_STREQ(focused, "");

    // Below the last line, away from every box, list and bar.
    const float x = 250.5f;
    const float y = 200.0f;
    const Variant left(int16_t{1});
    const Variant none(int16_t{0});
    // A click raises 6, 8 and 1, and it also gives the control the focus that the next call reads
    // back.
    ASSERT_EQ(view->Click(x, y), kS_OK);
    ASSERT_EQ(view->FocusedWindow(focused, sizeof focused), kS_OK);
    EXPECT_STREQ(focused, "Tabulon");
    ASSERT_EQ(view->MouseMove(0, 1, x + 1, y), kS_OK);
    // A double click raises 6, 8, 1, 2 and 8: the second press shows up as event 2 and not as
    // another 6.
    ASSERT_EQ(view->DoubleClick(x, y), kS_OK);
    ASSERT_EQ(view->Key(65, 0), kS_OK);  // A: down, press 'a', up
    // The press and release of button 2 raise 6 and 8 only, without the 1 that follows a left
    // click.
    ASSERT_EQ(view->MouseDown(2, 2, x, y + 1), kS_OK);
    ASSERT_EQ(view->MouseUp(2, 2, x, y + 1), kS_OK);
    // The wheel call succeeds but adds nothing to the expected events.
    EXPECT_EQ(view->Wheel(-120, x, y), kS_OK);

    const std::vector<Variant> mouse{left, none, Variant(x), Variant(y)};
    const std::vector<RecordedEvent> expected = {
        {6, mouse},
        {8, mouse},
        {1, {}},
        {7, {none, Variant(int16_t{1}), Variant(x + 1), Variant(y)}},
        {6, mouse},
        {8, mouse},
        {1, {}},
        {2, {}},
        {8, mouse},
        {3, {Variant(int16_t{65}), none}},
        {4, {Variant(int16_t{'a'})}},
        {5, {Variant(int16_t{65}), none}},
        {6, {Variant(int16_t{2}), Variant(int16_t{2}), Variant(x), Variant(y + 1)}},
        {8, {Variant(int16_t{2}), Variant(int16_t{2}), Variant(x), Variant(y + 1)}},
    };
    EXPECT_EQ(sink.events, expected);

    ASSERT_EQ(control->Unadvise(cookie), kS_OK);
    // The same click raised three events before; with the sink gone the count must stay as it was.
    ASSERT_EQ(view->Click(x, y), kS_OK);
    EXPECT_EQ(sink.events.size(), expected.size());
    // A cookie is good for one Unadvise; using it again reports that there is no connection.
    EXPECT_EQ(control->Unadvise(cookie), kCONNECT_E_NOCONNECTION);
}

// A sink that changes an event's arguments, as a handler may.
class RewritingSink final : public EventSink {
public:
    // The span holds pointers, so assigning through one changes the raiser's own Variant, which
    // the next sink then reads.
    void Invoke(int32_t dispid, std::span<Variant* const> args) override {
        if (dispid == 6) *args[0] = Variant(int16_t{4});
    }
};

// The sinks are called in the order they were advised, so the rewriter has to be connected first
// for the recorder to see its change.
TEST_F(ControlObjectTest, SinksShareTheArgumentsByReference) {
    loadSmallFile(*control, dir);
    RewritingSink rewriter;
    RecordingSink recorder;
    uint32_t first = 0;
    uint32_t second = 0;
    ASSERT_EQ(control->Advise(&rewriter, &first), kS_OK);
    ASSERT_EQ(control->Advise(&recorder, &second), kS_OK);
    ASSERT_EQ(view->Click(250, 200), kS_OK);
    // ASSERT, not EXPECT, because the lines below index into the list.
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[0].args[0], Variant(int16_t{4}));  // MouseDown's button, as the first sink left it
    EXPECT_EQ(recorder.events[1].args[0], Variant(int16_t{1}));  // MouseUp's own
    EXPECT_EQ(control->Unadvise(first), kS_OK);
    EXPECT_EQ(control->Unadvise(second), kS_OK);
}

// A sink that lets go of the control from inside an event: the call that
// raised it must still finish on a live object.
class ReleasingSink final : public EventSink {
public:
    void Invoke(int32_t dispid, std::span<Variant* const>) override {
        heard.push_back(dispid);
        // The pointer is cleared before Release, so a further event 6 could not release the
        // control a second time.
        if (control && dispid == 6) std::exchange(control, nullptr)->Release();
    }
    // Null until the test hands over its reference; until then the sink only records.
    TabulonInterface* control = nullptr;
    std::vector<int32_t> heard;
};

TEST_F(ComponentTest, ASinkMayReleaseTheControlInsideAnEvent) {
    RecordingSite site(300, 200);
    Ref<TabulonInterface> created = createOn(site);
    ASSERT_TRUE(created);
    Ref<HeadlessView> view = created.query<HeadlessView>();
    ASSERT_TRUE(view);
    loadSmallFile(*created, dir);
    ReleasingSink sink;
    uint32_t cookie = 0;
    ASSERT_EQ(created->Advise(&sink, &cookie), kS_OK);
    // The sink holds the last reference but one (the call's own), which it
    // gives back by hand.
    sink.control = created.detach();
    HeadlessView* lastView = view.detach();
    lastView->Release();
    EXPECT_EQ(library.canUnloadNow(), kS_FALSE);
    ASSERT_EQ(lastView->Click(200, 150), kS_OK);
    EXPECT_EQ(sink.heard, (std::vector<int32_t>{6, 8, 1}));
    EXPECT_EQ(library.canUnloadNow(), kS_OK);
}

// The references an object holds now, without changing them.
uint32_t referencesOf(Unknown& object) {
    object.AddRef();
    return object.Release();
}

TEST_F(ComponentTest, ARefGivesBackItsOneReferenceWhenMovedOverResetOrDestroyed) {
    RecordingSite site(200, 100);
    Ref<TabulonInterface> first = createOn(site);
    ASSERT_TRUE(first);
    Ref<HeadlessView> view = first.query<HeadlessView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(referencesOf(*view), 2u) << "the query holds a reference of its own";

    Ref<TabulonInterface> moved = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_EQ(referencesOf(*view), 2u) << "a move hands the reference on";
    moved = createOn(site);
    EXPECT_EQ(referencesOf(*view), 1u) << "assigning over a Ref gives its reference back";
    {
        Ref<TabulonInterface> again = view.query<TabulonInterface>();
        EXPECT_EQ(referencesOf(*view), 2u);
    }
    EXPECT_EQ(referencesOf(*view), 1u) << "a Ref gives its reference back when it goes";
    view.reset();
    EXPECT_FALSE(view);
    EXPECT_EQ(library.canUnloadNow(), kS_FALSE) << "the second control is alive";
    moved.reset();
    EXPECT_EQ(library.canUnloadNow(), kS_OK);
}

TEST_F(ComponentTest, TheLibraryMayUnloadOnlyWhenNoObjectFactoryOrLockIsAlive) {
    EXPECT_EQ(library.canUnloadNow(), kS_OK);

    Ref<ClassFactory> f = factory();
    ASSERT_TRUE(f);
    EXPECT_EQ(library.canUnloadNow(), kS_FALSE);  // the factory alone
    RecordingSite site(200, 100);
    Ref<HeadlessView> created;
    ASSERT_EQ(createInstance(*f, site, created), kS_OK);
    HeadlessView* view = created.detach();  // counted by hand below
    f.reset();
    EXPECT_EQ(library.canUnloadNow(), kS_FALSE);  // the object alone
    EXPECT_FALSE(library.unload());
    EXPECT_TRUE(library.loaded());

    // One identity, whichever interface is asked for it.
    void* control = nullptr;
    ASSERT_EQ(view->QueryInterface(kTabulonAliasIds[3], &control), kS_OK);
    void* identityOfView = nullptr;
    void* identityOfControl = nullptr;
    ASSERT_EQ(view->QueryInterface(kUnknownInterfaceId, &identityOfView), kS_OK);
    ASSERT_EQ(static_cast<TabulonInterface*>(control)->QueryInterface(kUnknownInterfaceId, &identityOfControl),
              kS_OK);
    EXPECT_EQ(identityOfView, identityOfControl);
    EXPECT_EQ(identityOfControl, control);
    static_cast<Unknown*>(identityOfView)->Release();
    static_cast<Unknown*>(identityOfControl)->Release();
    view->Release();
    EXPECT_EQ(library.canUnloadNow(), kS_FALSE);  // the last reference, through the other interface
    EXPECT_EQ(static_cast<TabulonInterface*>(control)->Release(), 0u);
    EXPECT_EQ(library.canUnloadNow(), kS_OK);

    // A lock keeps the library with no factory or object alive.
    f = factory();
    ASSERT_EQ(f->LockServer(true), kS_OK);
    EXPECT_EQ(f.detach()->Release(), 0u);
    EXPECT_EQ(library.canUnloadNow(), kS_FALSE);
    f = factory();
    ASSERT_EQ(f->LockServer(false), kS_OK);
    EXPECT_EQ(f->LockServer(false), kE_FAIL);  // no lock left to undo
    f.reset();
    EXPECT_EQ(library.canUnloadNow(), kS_OK);

    EXPECT_TRUE(library.unload());
    EXPECT_FALSE(library.loaded());
    EXPECT_EQ(library.getClassObject(kTabulonClassId, f), kE_FAIL);
    EXPECT_FALSE(f);
}

TEST_F(ComponentTest, BadCallsFailWithTheirStatusAndLeaveNothingAlive) {
    void* raw = ::dlopen(kLibraryFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(raw, nullptr);
    const auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(raw, "DllGetClassObject"));
    ASSERT_NE(getClassObject, nullptr);
    int sentinel = 0;

    struct ClassObjectCase {
        const char* what;
        const Guid* clsid;
        const Guid* iid;
        bool nullOut;
        int32_t status;
    };
    const Guid other{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
    const std::vector<ClassObjectCase> classObjectCases = {
        {"another class", &other, &kClassFactoryInterfaceId, false, kCLASS_E_CLASSNOTAVAILABLE},
        {"the library's identifier as a class", &kLibraryId, &kClassFactoryInterfaceId, false,
         kCLASS_E_CLASSNOTAVAILABLE},
        {"the dispatch interface of a factory", &kTabulonClassId, &kTabulonInterfaceId, false, kE_NOINTERFACE},
        {"the view of a factory", &kTabulonClassId, &kHeadlessViewInterfaceId, false, kE_NOINTERFACE},
        {"a null class", nullptr, &kClassFactoryInterfaceId, false, kE_POINTER},
        {"a null interface", &kTabulonClassId, nullptr, false, kE_POINTER},
        {"a null out pointer", &kTabulonClassId, &kClassFactoryInterfaceId, true, kE_POINTER},
    };
    for (const ClassObjectCase& c : classObjectCases) {
        SCOPED_TRACE(c.what);
        void* out = &sentinel;
        EXPECT_EQ(getClassObject(c.clsid, c.iid, c.nullOut ? nullptr : &out), c.status);
        if (!c.nullOut) {
            EXPECT_EQ(out, nullptr);
        }
        EXPECT_EQ(library.canUnloadNow(), kS_OK);
    }

    Ref<ClassFactory> f = factory();
    ASSERT_TRUE(f);
    RecordingSite site(200, 100);
    struct CreateCase {
        const char* what;
        Site* site;
        Guid iid;
        bool nullOut;
        int32_t status;
    };
    const std::vector<CreateCase> createCases = {
        {"no site", nullptr, kTabulonInterfaceId, false, kE_POINTER},
        {"a null out pointer", &site, kTabulonInterfaceId, true, kE_POINTER},
        {"the factory's interface of a control", &site, kClassFactoryInterfaceId, false, kE_NOINTERFACE},
        {"the event interface, which the host implements", &site, kTabulonEventsId, false, kE_NOINTERFACE},
    };
    for (const CreateCase& c : createCases) {
        SCOPED_TRACE(c.what);
        void* out = &sentinel;
        EXPECT_EQ(f->CreateInstance(c.site, c.iid, c.nullOut ? nullptr : &out), c.status);
        if (!c.nullOut) {
            EXPECT_EQ(out, nullptr);
        }
    }

    Ref<TabulonInterface> control;
    ASSERT_EQ(createInstance(*f, site, control), kS_OK);
    Ref<HeadlessView> view = control.query<HeadlessView>();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view.query<ClassFactory>()) << "a typed query of an interface the object lacks is empty";
    f.reset();
    void* out = nullptr;
    const std::vector<Guid> unknownInterfaces = {kLibraryId, kTabulonClassId, kTabulonEventsId, kEmpArrayId,
                                                 kClassFactoryInterfaceId, Guid{}};
    for (const Guid& iid : unknownInterfaces) {
        out = &sentinel;
        EXPECT_EQ(control->QueryInterface(iid, &out), kE_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
        out = &sentinel;
        EXPECT_EQ(view->QueryInterface(iid, &out), kE_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(control->QueryInterface(kHeadlessViewInterfaceId, nullptr), kE_POINTER);

    // Calls the dispatch refuses, through the boundary.
    int32_t id = 7;
    EXPECT_EQ(control->GetIDsOfNames(nullptr, &id), kE_POINTER);
    EXPECT_EQ(control->GetIDsOfNames("Rows", nullptr), kE_POINTER);
    EXPECT_EQ(control->GetIDsOfNames("NoSuchMember", &id), kDISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, 7);
    const Variant one(int32_t{1});
    Variant result = Variant("kept");
    struct InvokeCase {
        const char* what;
        int32_t dispid;
        uint16_t kind;
        const Variant* args;
        uint32_t count;
        int32_t status;
    };
    const std::vector<InvokeCase> invokeCases = {
        {"an unknown identifier", 0x12345678, kInvokeMethod, nullptr, 0, kDISP_E_MEMBERNOTFOUND},
        {"a let of a read-only property", 0x680300b1, kInvokePropertyPut, &one, 1, kDISP_E_MEMBERNOTFOUND},
        {"a missing argument", 0x600300b4, kInvokeMethod, &one, 1, kDISP_E_BADPARAMCOUNT},
        {"arguments counted but not given", 0x600300b4, kInvokeMethod, nullptr, 2, kE_POINTER},
        {"the Font through a variant", kFontDispid, kInvokePropertyGet, nullptr, 0, kDISP_E_TYPEMISMATCH},
    };
    for (const InvokeCase& c : invokeCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(control->Invoke(c.dispid, c.kind, c.args, c.count, &result), c.status);
        EXPECT_EQ(result, Variant("kept"));
    }
    const Variant text("many");
    EXPECT_EQ(control->Invoke(0x600300e7, kInvokeMethod, &text, 1, &result), kDISP_E_TYPEMISMATCH);
    const Variant tooBig(int32_t{40000});
    EXPECT_EQ(control->Invoke(0x680300ad, kInvokePropertyPut, &tooBig, 1, nullptr), kDISP_E_OVERFLOW);
    EXPECT_TRUE(site.changedKeys.empty());  // nothing was written
    EXPECT_EQ(control->InvokeFont(kFontDispid, kInvokePropertyGet, nullptr), kE_POINTER);
    StdFont font;
    EXPECT_EQ(control->InvokeFont(0x680300b0, kInvokePropertyGet, &font), kDISP_E_MEMBERNOTFOUND);
    uint32_t cookie = 0;
    EXPECT_EQ(control->Advise(nullptr, &cookie), kE_POINTER);
    RecordingSink sink;
    EXPECT_EQ(control->Advise(&sink, nullptr), kE_POINTER);
    EXPECT_EQ(control->Unadvise(99), kCONNECT_E_NOCONNECTION);

    int32_t width = 0;
    EXPECT_EQ(view->Snapshot(nullptr, &width, nullptr, 0), kE_POINTER);
    EXPECT_EQ(view->Snapshot(&width, &width, nullptr, 10), kE_POINTER);
    char name[4] = "abc";
    EXPECT_EQ(view->FocusedWindow(nullptr, 8), kE_POINTER);
    ASSERT_EQ(view->Click(150, 80), kS_OK);
    EXPECT_EQ(view->FocusedWindow(name, sizeof name), kE_NOT_SUFFICIENT_BUFFER);  // "Tabulon" needs 8
    EXPECT_STREQ(name, "abc");

    view.reset();
    control.reset();
    ::dlclose(raw);
}

// A host that loaded a file large enough to be read and parsed on the
// library's workers, released the control and closed the library, exits:
// the workers are stopped and joined when the library's state goes at exit,
// not waited for for ever. In a child, so that a hang ends it by a signal.
TEST_F(ComponentTest, AHostExitsAfterALoadOnTheWorkers) {
    std::string text;
    while (text.size() < (5u << 20)) text += "Works No\tEmployee Name\r\n7\tMary Smith\r\n";
    const std::string file = dir.write("large.txt", text);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(60);
        RecordingSite site(200, 100);
        bool ok = false;
        {
            Ref<TabulonInterface> control = createOn(site);
            const Variant args[] = {Variant(file), Variant(int32_t{0})};
            Variant loaded;
            ok = control && control->Invoke(0x600300d1, kInvokeMethod, args, 2, &loaded) == kS_OK &&
                 loaded == Variant(true);
        }
        std::exit(ok && library.unload() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the load failed or the library would not unload";
}

}  // namespace
}  // namespace marlwick::test
