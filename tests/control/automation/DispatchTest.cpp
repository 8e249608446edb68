// The dispatch interface: the description and the bindings name the same
// members, every member is reached by name and by identifier, bad calls fail
// with their status and change nothing, and arguments coerce as automation
// hosts expect.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control/automation/Dispatch.h"
#include "control/automation/TabulonDescription.h"
#include "marlwick/Automation.h"
#include "marlwick/Identifiers.h"
#include "control/automation/InvokeSamples.h"
#include "support/HostFixture.h"
#include "support/VariantPrinter.h"

namespace marlwick::test {
namespace {

using automation::MemberDesc;
using automation::MemberKind;
using automation::ValueType;
namespace dispid = automation::dispid;

// Folds only the letters a to z, so the result doesn't depend on the locale and other bytes pass
// through unchanged. The name lookup test uses it to spell "Cols" as "COLS".
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// --- The description and the bindings ---------------------------------------------

TEST(TabulonDescription, EveryMemberIsBoundAndEveryBindingDescribed) {
    // The key is identifier and kind together, because the get and the let of one property share
    // an identifier. The second member of emplace's result is false when the pair was already
    // there, which is how a duplicate shows up.
    std::set<std::pair<int32_t, MemberKind>> described;
    for (const MemberDesc& m : automation::kMembers)
        EXPECT_TRUE(described.emplace(m.dispid, m.kind).second) << m.name << " is described twice";
    std::set<std::pair<int32_t, MemberKind>> bound;
    for (const automation::Binding& b : automation::bindings()) {
        EXPECT_TRUE(bound.emplace(b.dispid, b.kind).second) << b.dispid << " is bound twice";
        // Comparing the two null checks for inequality is an exclusive or: a binding with both
        // pointers set fails just as one with neither does.
        EXPECT_NE(b.call == nullptr, b.font == nullptr) << b.dispid << ": exactly one way to call it";
        const MemberDesc* m = automation::findMember(b.dispid, b.kind);
        // This has to be an ASSERT, because the lines below dereference m.
        ASSERT_NE(m, nullptr) << "bound but not described: " << b.dispid;
        // Only the Font goes through InvokeFont.
        const bool font = m->result == ValueType::Font || (m->params.size() == 1 && m->params[0].type == ValueType::Font);
        // A Font member is recognised by its shape: either it returns a Font, or its one parameter
        // is a Font. Those must carry the font pointer and the others the call pointer.
        EXPECT_EQ(b.font != nullptr, font) << m->name;
    }
    // The loop above only shows that what is bound is described. Comparing the whole sets also
    // catches a member that is described but has no binding.
    EXPECT_EQ(described, bound);
}

// These are the rules a new entry in kMembers has to meet. Kinds under one identifier share a
// name, the name leads back to that identifier, a get takes nothing and returns something, and a
// let or set takes one value and returns nothing.
TEST(TabulonDescription, KindsOfOneIdentifierShareTheNameAndTheirShape) {
    for (const MemberDesc& m : automation::kMembers) {
        for (const MemberDesc& other : automation::kMembers)
            if (other.dispid == m.dispid) {
                EXPECT_EQ(other.name, m.name);
            }
        // Since this runs for each entry, it also rules out one name standing for two identifiers:
        // the lookup can return only one of them, and the other entry would fail here.
        EXPECT_EQ(automation::findDispid(m.name), m.dispid);
        switch (m.kind) {
            case MemberKind::PropertyGet: EXPECT_TRUE(m.params.empty()) << m.name; EXPECT_NE(m.result, ValueType::None); break;
            case MemberKind::PropertyLet:
            case MemberKind::PropertySet: EXPECT_EQ(m.params.size(), 1u) << m.name; EXPECT_EQ(m.result, ValueType::None); break;
            case MemberKind::Method: break;
        }
        // A let or set has the get of the same property, of the same type.
        if (m.kind == MemberKind::PropertyLet || m.kind == MemberKind::PropertySet) {
            // A let or set therefore can't be described alone. Adding one means having a get with
            // the same identifier, the same type and the same help text.
            const MemberDesc* get = automation::findMember(m.dispid, MemberKind::PropertyGet);
            ASSERT_NE(get, nullptr) << m.name;
            EXPECT_EQ(get->result, m.params[0].type) << m.name;
            EXPECT_EQ(get->help, m.help) << m.name;
        }
    }
}

// Position matters as well as the pairing: entry i of kEvents must match entry i of the list
// below, so reordering the events breaks this even when names and identifiers still agree.
TEST(TabulonDescription, EventsAreNumberedAsTheControlRaisesThem) {
    const std::pair<std::string_view, TabulonEvent> expected[] = {
        {"Click", evClick},         {"DblClick", evDblClick},   {"KeyDown", evKeyDown}, {"KeyPress", evKeyPress},
        {"KeyUp", evKeyUp},         {"MouseDown", evMouseDown}, {"MouseMove", evMouseMove}, {"MouseUp", evMouseUp}};
    // The sizes are asserted first, so the index in the loop stays inside both lists.
    ASSERT_EQ(automation::kEvents.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(automation::kEvents[i].name, expected[i].first);
        EXPECT_EQ(automation::kEvents[i].dispid, expected[i].second);
        EXPECT_FALSE(automation::kEvents[i].help.empty());
    }
}

// A new identifier is covered only once it has been added to this list by hand.
TEST(Identifiers, AreDistinctAndNotNull) {
    const Guid all[] = {kLibraryId,       kTabulonClassId,  kTabulonInterfaceId, kTabulonEventsId, kEmpArrayId,
                        kGridMatchKeyId,  kImportFormatsId, kTabulonAlias0Id,    kTabulonAlias1Id, kTabulonAlias2Id,
                        kTabulonAlias3Id, kTabulonAlias4Id, kTabulonAlias5Id, kUnknownInterfaceId,
                        kClassFactoryInterfaceId, kHeadlessViewInterfaceId};
    for (std::size_t i = 0; i < std::size(all); ++i) {
        EXPECT_NE(all[i], Guid{}) << i;
        // Starting at i + 1 compares each pair once and never an entry with itself; the 16
        // identifiers make 120 pairs.
        for (std::size_t j = i + 1; j < std::size(all); ++j) EXPECT_NE(all[i], all[j]) << i << " " << j;
    }
}

// --- Every member ------------------------------------------------------------------


// The variant type a result of this type comes back as; nullopt: any.
std::optional<Variant::Type> resultTypeOf(ValueType type) {
    // Colours and the enumerations come back as a plain Int32. Variant and Font leave the switch
    // by break and give nullopt, so the caller checks no type for them. A member without a result
    // must yield Empty, which is not the same as null.
    switch (type) {
        case ValueType::None: return Variant::Type::Empty;
        case ValueType::Long:
        case ValueType::OleColor:
        case ValueType::GridMatchKey:
        case ValueType::ImportFormats:
        case ValueType::EmpArray: return Variant::Type::Int32;
        case ValueType::Integer: return Variant::Type::Int16;
        case ValueType::Boolean: return Variant::Type::Bool;
        case ValueType::Single: return Variant::Type::Single;
        case ValueType::String: return Variant::Type::String;
        case ValueType::Currency: return Variant::Type::Currency;
        case ValueType::Variant:
        case ValueType::Font: break;
    }
    return std::nullopt;
}

// The dispatch object is built on the fixture's own grid, so a test can act through one and look
// at the effect through the other. The base class is constructed before this member, so the grid
// exists by the time it is needed.
class DispatchTest : public HostFixture {
protected:
    TabulonDispatch dispatch{grid};

    // Gives a header line as row 0 and the data in rows 1 to 3. The map list names the fields in
    // column order, and the employee records follow the EmpArray order: identifier, name, works
    // number, then the fourth field. W3 has no employee on purpose of lookups that must miss; W1
    // and W2 are records 0 and 1.
    void loadSample() {
        load("Works No\tEmployee Name\tAmount\r\nW1\tMary Smith\t12.50\r\nW2\tJohn Byrne\t3\r\nW3\tAnn Lee\t-1.25\r\n");
        grid.HasHeaders(true);
        grid.SetMapList("Works No,Employee Name,Amount");
        grid.SetEmpList("G1\tMary Smith\tW1\tP1\r\nG2\tJohn Byrne\tW2\tP2\r\n");
    }

    // Goes the way a host does, name to identifier and then Invoke. A failed lookup is reported
    // but doesn't stop the call, which then runs with identifier 0 and fails with a status of its
    // own.
    int32_t call(std::string_view name, uint16_t kind, std::vector<Variant> args, Variant* result = nullptr) {
        int32_t id = 0;
        EXPECT_EQ(dispatch.GetIDsOfNames(name, id), kS_OK) << name;
        return dispatch.Invoke(id, kind, args, result);
    }
    Variant get(std::string_view name, std::vector<Variant> args = {}) {
        Variant r;
        // Both flags are passed together, so this one helper serves properties and methods that
        // return a value. It can't show whether a member is the one or the other.
        const uint16_t kind = kInvokeMethod | kInvokePropertyGet;
        EXPECT_EQ(call(name, kind, std::move(args), &r), kS_OK) << name;
        return r;
    }
};

// Works from the description alone, so a member added to kMembers is tried here without a change
// to the test, provided sampleOf has an argument for its parameter types.
TEST_F(DispatchTest, EveryDescribedMemberIsReachedByNameInAnyCaseAndByIdentifier) {
    loadSample();
    for (const MemberDesc& m : automation::kMembers) {
        SCOPED_TRACE(std::string(m.name));
        // The exact spelling and the all-capitals one must both lead to the same identifier.
        for (const std::string& spelling : {std::string(m.name), upper(m.name)}) {
            int32_t id = 0;
            ASSERT_EQ(dispatch.GetIDsOfNames(spelling, id), kS_OK);
            EXPECT_EQ(id, m.dispid);
        }
        const bool font = m.result == ValueType::Font || (!m.params.empty() && m.params[0].type == ValueType::Font);
        if (font) {
            // The same object serves as input to a set and output of a get. Starting from the
            // grid's present font means the set changes nothing, so the comparison below holds for
            // either kind.
            StdFont f = grid.Font();
            EXPECT_EQ(dispatch.InvokeFont(m.dispid, flagOf(m.kind), f), kS_OK);
            EXPECT_EQ(f, grid.Font());
            continue;
        }
        std::vector<Variant> args;
        for (const automation::ParamDesc& p : m.params) args.push_back(sampleOf(p.type));
        // Starts as null rather than Empty, so a member with no result has to write Empty itself;
        // if the call left the variable alone, the type check below would notice.
        Variant result = Variant::null();
        const int32_t status = dispatch.Invoke(m.dispid, flagOf(m.kind), args, &result);
        if (m.name == "MouseWheel") {
            // This method's own return value becomes the status of the call, so it need not be
            // kS_OK. The samples for its four Long parameters are all 0, hence the direct call
            // with zeros for comparison.
            EXPECT_EQ(status, grid.MouseWheel(0, 0, 0, 0));
        } else {
            EXPECT_EQ(status, kS_OK);
        }
        if (m.name == "OpenFile") {
            // The sample path is the text "Name". Failing to open it is an ordinary False result,
            // not a failed call.
            EXPECT_EQ(result, Variant(false)) << "no file of that name";
        } else if (status == kS_OK) {
            if (const auto type = resultTypeOf(m.result)) {
                EXPECT_EQ(result.type(), *type);
            }
        }
        // The other kinds of flags do not reach a method, nor a get a let.
        const uint16_t others = static_cast<uint16_t>(0xF & ~flagOf(m.kind));
        // Where another kind shares the identifier, the remaining flags would reach it, and the
        // answer could be a wrong argument count instead of "member not found". Such members are
        // left out of the check.
        bool sharesOther = false;
        for (const MemberDesc& o : automation::kMembers)
            if (o.dispid == m.dispid && o.kind != m.kind) sharesOther = true;
        if (!sharesOther) {
            EXPECT_EQ(dispatch.Invoke(m.dispid, others, args, nullptr), kDISP_E_MEMBERNOTFOUND);
        }
    }
}

// Expected values are either fixed by the sample or read straight from the grid, so a call wired
// to the wrong member shows up as a difference.
TEST_F(DispatchTest, GetsAnswerWhatTheControlAnswers) {
    loadSample();
    // Clears the checks so that GetChecked and CheckedRowsCount below have known answers.
    grid.SelectNone();
    EXPECT_EQ(get("Cols"), Variant(grid.Cols()));
    EXPECT_EQ(get("Rows"), Variant(grid.Rows()));
    EXPECT_EQ(get("GetCellText", {int32_t{1}, int32_t{1}}), Variant("Mary Smith"));
    // Currency counts in ten-thousandths: 12.50 is held as 125000, and the -1.25 in row 3 as
    // -12500.
    EXPECT_EQ(get("GetCellValue", {int32_t{1}, int32_t{2}}), Variant(Currency{125000}));
    EXPECT_EQ(get("GetCellValue", {int32_t{3}, int32_t{2}}), Variant(Currency{-12500}));
    EXPECT_EQ(get("GetChecked", {int32_t{1}}), Variant(false));
    EXPECT_EQ(get("CheckedRowsCount"), Variant(int32_t{0}));
    EXPECT_EQ(get("HasHeaders"), Variant(true));
    EXPECT_EQ(get("Enabled"), Variant(true));
    // A colour with the top bit set comes back as a negative Int32: 0x8000000F is -2147483633. The
    // comparison needs the cast, as the result is signed.
    EXPECT_EQ(get("BackColor"), Variant(static_cast<int32_t>(0x8000000Fu)));
    EXPECT_EQ(get("ForeColor"), Variant(static_cast<int32_t>(0x80000012u)));
    EXPECT_EQ(get("BackStyle"), Variant(int16_t{1}));
    EXPECT_EQ(get("BorderStyle"), Variant(int16_t{0}));
    EXPECT_EQ(get("MatchWith"), Variant(static_cast<int32_t>(grid.MatchWith())));
    EXPECT_EQ(get("GetAllFieldMappings"), Variant(grid.GetAllFieldMappings()));
    // The column goes in as the text "1" and is compared with the grid's answer for the number 1;
    // both must name the same column.
    EXPECT_EQ(get("GetFieldMappingForCol", {Variant("1")}), Variant(grid.GetFieldMappingForCol(Variant(1))));
    // The answer is the record's position counted from 0, so W2, the second employee, is 1. A key
    // that isn't in the list gives -1, which is a result and not a failed call.
    EXPECT_EQ(get("FindBy", {Variant("W2"), int32_t{EMPWorks}}), Variant(int32_t{1}));
    EXPECT_EQ(get("FindBy", {Variant("W9"), int32_t{EMPWorks}}), Variant(int32_t{-1}));
}

TEST_F(DispatchTest, LetsAndMethodsChangeWhatTheControlShows) {
    loadSample();
    EXPECT_EQ(call("BackColor", kInvokePropertyPut, {int32_t{0x00FF00}}), kS_OK);
    EXPECT_EQ(grid.BackColor(), 0x00FF00u);
    // A system colour held in a signed integer, as hosts hold it.
    EXPECT_EQ(call("ForeColor", kInvokePropertyPut, {static_cast<int32_t>(0x80000008u)}), kS_OK);
    EXPECT_EQ(grid.ForeColor(), 0x80000008u);
    EXPECT_EQ(call("Enabled", kInvokePropertyPut, {false}), kS_OK);
    EXPECT_FALSE(grid.Enabled());
    EXPECT_EQ(call("BackStyle", kInvokePropertyPut, {int16_t{0}}), kS_OK);
    EXPECT_EQ(grid.BackStyle(), 0);
    EXPECT_EQ(call("BorderStyle", kInvokePropertyPut, {Variant("1")}), kS_OK);
    EXPECT_EQ(grid.BorderStyle(), 1);
    EXPECT_EQ(call("HasHeaders", kInvokePropertyPut, {int32_t{0}}), kS_OK);
    EXPECT_FALSE(grid.HasHeaders());
    EXPECT_EQ(call("SelectAll", kInvokeMethod, {}), kS_OK);
    EXPECT_EQ(grid.CheckedRowsCount(), grid.Rows() + 1);
    EXPECT_EQ(call("SelectNone", kInvokeMethod, {}), kS_OK);
    EXPECT_EQ(grid.CheckedRowsCount(), 0);
    EXPECT_EQ(call("SetAllFieldMappings", kInvokeMethod, {Variant("Amount\t(Ignore)\tWorks No")}), kS_OK);
    EXPECT_EQ(grid.GetAllFieldMappings(), "Amount\t(Ignore)\tWorks No");
    EXPECT_EQ(call("SetAllFieldMappings", kInvokeMethod, {Variant("Works No\tEmployee Name\tAmount")}), kS_OK);
    EXPECT_EQ(call("MatchWith", kInvokePropertyPut, {int32_t{eWorksNo}}), kS_OK);
    EXPECT_EQ(grid.MatchWith(), eWorksNo);
    EXPECT_EQ(get("GetEmployeeDataForLine", {int32_t{2}, int32_t{EmpName}}), grid.GetEmployeeDataForLine(2, EmpName));
    EXPECT_EQ(grid.GetEmployeeDataForLine(2, EmpName), Variant("John Byrne"));
    EXPECT_EQ(call("SetEmpList", kInvokeMethod, {Variant("G9\tZoe Quinn\tW3\tP9\r\n")}), kS_OK);
    EXPECT_EQ(grid.FindBy("Zoe Quinn", EmpName), 0);
    EXPECT_EQ(call("SetMapList", kInvokeMethod, {Variant("Alpha,Beta")}), kS_OK);
    ASSERT_EQ(container.List1().ListCount(), 2);
    EXPECT_EQ(container.List1().List(0), "Alpha");
    EXPECT_EQ(container.List1().List(1), "Beta");

    StdFont font = grid.Font();
    font.Name("DejaVu Serif").Size(12);
    EXPECT_EQ(dispatch.InvokeFont(dispid::kFont, kInvokePropertyPutRef, font), kS_OK);
    StdFont back;
    EXPECT_EQ(dispatch.InvokeFont(dispid::kFont, kInvokePropertyGet, back), kS_OK);
    EXPECT_EQ(back, grid.Font());
    EXPECT_EQ(back.Name(), "DejaVu Serif");

    const int before = paints();
    EXPECT_EQ(call("Refresh", kInvokeMethod, {}), kS_OK);
    EXPECT_EQ(paints(), before + 1);
}

// Two outcomes are kept apart here: the status says whether the call could be made, the Boolean
// result whether the file was loaded.
TEST_F(DispatchTest, OpenFileReportsTheLoadAsABoolAndTheCallSucceedsEitherWay) {
    loadSample();
    const std::string path = dir.write("other.csv", "a,b\r\nc,d\r\ne,f\r\n");
    Variant loaded;
    EXPECT_EQ(call("OpenFile", kInvokeMethod, {Variant(path), int32_t{eCommaFormat}}, &loaded), kS_OK);
    EXPECT_EQ(loaded, Variant(true));
    EXPECT_EQ(grid.Cols(), 2);
    // Rows and columns count from 0, so (2, 1) is the second field of the third line, "e,f".
    EXPECT_EQ(grid.GetCellText(2, 1), "f");
    Variant missing;
    // The missing file gives False with kS_OK, and the cell read afterwards must still be the one
    // from other.csv.
    EXPECT_EQ(call("OpenFile", kInvokeMethod, {Variant((dir.path() / "none.txt").string()), int32_t{0}}, &missing),
              kS_OK);
    EXPECT_EQ(missing, Variant(false));
    EXPECT_EQ(grid.GetCellText(2, 1), "f") << "the document stays";
    // A host that does not want the result.
    EXPECT_EQ(call("OpenFile", kInvokeMethod, {Variant(path), int32_t{1}}, nullptr), kS_OK);
}

TEST_F(DispatchTest, MouseWheelDoesItsWorkAndItsStatusIsTheCallsStatus) {
    load("a\tb\r\nc\td\r\n");
    host.press(300, 200);
    ListBox& list = container.List1();
    list.Left(295);
    list.Top(44);
    list.Visible(true);
    const int32_t x = host.screenLeft() + 300;
    const int32_t y = host.screenTop() + 60;
    Variant result = Variant("untouched");
    const int32_t status = dispatch.Invoke(dispid::kMouseWheel, kInvokeMethod,
                                           std::vector<Variant>{int32_t{0}, int32_t{-120}, Variant(x), Variant(y)},
                                           &result);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(result, Variant());
    EXPECT_EQ(host.focusedWindow(), "List1");
    // Coerced as any Long: a numeric text and a fraction.
    host.press(500, 300);
    list.Visible(true);
    EXPECT_EQ(dispatch.Invoke(dispid::kMouseWheel, kInvokeMethod,
                              std::vector<Variant>{Variant(""), Variant("-120"), Variant(x + 0.5), Variant(y)}, nullptr),
              kDISP_E_TYPEMISMATCH)
        << "an empty text is no number";
    EXPECT_EQ(host.focusedWindow(), "Tabulon");
    EXPECT_EQ(dispatch.Invoke(dispid::kMouseWheel, kInvokeMethod,
                              std::vector<Variant>{Variant(), Variant("-120"), Variant(x + 0.5), Variant(y)}, nullptr),
              0);
    EXPECT_EQ(host.focusedWindow(), "List1");
}

// --- Bad calls -----------------------------------------------------------------------

// What a host can see of the control, to prove a failed call changed nothing.
struct Fingerprint {
    std::string stored, mappings, cell;
    int32_t rows, cols, checked, match;
    bool headers;
    // Counting change notices and paints catches a call that writes back the same value or
    // repaints for nothing, which the values alone would not show.
    std::size_t changes;
    int paints;
    StdFont font;
    // The defaulted comparison takes in each field, so a field added here is compared at once. It
    // must also be added to the fingerprint lambda below, at the same position.
    friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

TEST_F(DispatchTest, BadCallsFailWithTheirStatusAndChangeNothing) {
    loadSample();
    grid.SelectNone();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int32_t dispid;
        uint16_t kind;
        std::vector<Variant> args;
        int32_t status;
    };
    const Case cases[] = {
        {"unknown identifier", 0x60030999, kInvokeMethod, {}, kDISP_E_MEMBERNOTFOUND},
        {"identifier 0", 0, kInvokePropertyGet, {}, kDISP_E_MEMBERNOTFOUND},
        {"no kind", dispid::kCols, 0, {}, kDISP_E_MEMBERNOTFOUND},
        {"let on read-only Cols", dispid::kCols, kInvokePropertyPut, {int32_t{3}}, kDISP_E_MEMBERNOTFOUND},
        {"set on BackColor", dispid::kBackColor, kInvokePropertyPutRef, {int32_t{0}}, kDISP_E_MEMBERNOTFOUND},
        {"get on a method", dispid::kSelectAll, kInvokePropertyGet, {}, kDISP_E_MEMBERNOTFOUND},
        {"method on a property", dispid::kHasHeaders, kInvokeMethod, {}, kDISP_E_MEMBERNOTFOUND},
        {"Font get by Invoke", dispid::kFont, kInvokePropertyGet, {}, kDISP_E_TYPEMISMATCH},
        {"Font set by Invoke", dispid::kFont, kInvokePropertyPutRef, {Variant("Arial")}, kDISP_E_TYPEMISMATCH},
        {"let without a value", dispid::kBackColor, kInvokePropertyPut, {}, kDISP_E_BADPARAMCOUNT},
        {"let with two values", dispid::kBackColor, kInvokePropertyPut, {int32_t{0}, int32_t{0}}, kDISP_E_BADPARAMCOUNT},
        {"get with an argument", dispid::kRows, kInvokePropertyGet, {int32_t{0}}, kDISP_E_BADPARAMCOUNT},
        {"SelectAll with an argument", dispid::kSelectAll, kInvokeMethod, {true}, kDISP_E_BADPARAMCOUNT},
        {"GetCellText short", dispid::kGetCellText, kInvokeMethod, {int32_t{1}}, kDISP_E_BADPARAMCOUNT},
        {"MouseWheel short", dispid::kMouseWheel, kInvokeMethod, {0, 0, 0}, kDISP_E_BADPARAMCOUNT},
        {"Boolean from a word", dispid::kHasHeaders, kInvokePropertyPut, {Variant("yes")}, kDISP_E_TYPEMISMATCH},
        {"Boolean from null", dispid::kEnabled, kInvokePropertyPut, {Variant::null()}, kDISP_E_TYPEMISMATCH},
        {"Long from a word", dispid::kGetChecked, kInvokeMethod, {Variant("one")}, kDISP_E_TYPEMISMATCH},
        {"Long from null", dispid::kMatchWith, kInvokePropertyPut, {Variant::null()}, kDISP_E_TYPEMISMATCH},
        {"Integer from an empty text", dispid::kBackStyle, kInvokePropertyPut, {Variant("")}, kDISP_E_TYPEMISMATCH},
        {"colour from a word", dispid::kBackColor, kInvokePropertyPut, {Variant("red")}, kDISP_E_TYPEMISMATCH},
        {"second argument bad", dispid::kOpenFile, kInvokeMethod, {Variant("x.txt"), Variant("tab")}, kDISP_E_TYPEMISMATCH},
        {"Integer 40000", dispid::kBackStyle, kInvokePropertyPut, {int32_t{40000}}, kDISP_E_OVERFLOW},
        {"Integer -32769 as text", dispid::kBorderStyle, kInvokePropertyPut, {Variant("-32769")}, kDISP_E_OVERFLOW},
        {"Integer 32767.5 rounds up", dispid::kBackStyle, kInvokePropertyPut, {32767.5}, kDISP_E_OVERFLOW},
        {"Integer from currency", dispid::kBackStyle, kInvokePropertyPut, {Currency{327680000}}, kDISP_E_OVERFLOW},
        {"Long 2^40", dispid::kMatchWith, kInvokePropertyPut, {1099511627776.0}, kDISP_E_OVERFLOW},
        {"Long 2^31 as text", dispid::kMatchWith, kInvokePropertyPut, {Variant("2147483648")}, kDISP_E_OVERFLOW},
        {"Long from huge currency", dispid::kGetChecked, kInvokeMethod, {Currency{INT64_MAX}}, kDISP_E_OVERFLOW},
        {"Long from NaN", dispid::kMatchWith, kInvokePropertyPut, {nan}, kDISP_E_OVERFLOW},
        {"Long from infinity", dispid::kMatchWith, kInvokePropertyPut, {-inf}, kDISP_E_OVERFLOW},
        {"colour 2^32", dispid::kBackColor, kInvokePropertyPut, {4294967296.0}, kDISP_E_OVERFLOW},
        {"colour below -2^31", dispid::kForeColor, kInvokePropertyPut, {-2147483649.0}, kDISP_E_OVERFLOW},
        {"MouseWheel bad Ypos", dispid::kMouseWheel, kInvokeMethod, {0, 0, 0, Variant("up")}, kDISP_E_TYPEMISMATCH},
    };
    auto fingerprint = [&] {
        return Fingerprint{host.storedProperties(), grid.GetAllFieldMappings(), grid.GetCellText(1, 1),
                           grid.Rows(),  grid.Cols(), grid.CheckedRowsCount(), static_cast<int32_t>(grid.MatchWith()),
                           grid.HasHeaders(), host.propertyChanges().size(), paints(), grid.Font()};
    };
    const Fingerprint before = fingerprint();
    for (const Case& c : cases) {
        Variant result = Variant("untouched");
        EXPECT_EQ(dispatch.Invoke(c.dispid, c.kind, c.args, &result), c.status) << c.what;
        EXPECT_EQ(result, Variant("untouched")) << c.what;
        EXPECT_TRUE(fingerprint() == before) << c.what;
    }
    StdFont font = grid.Font();
    font.Name("Changed");
    EXPECT_EQ(dispatch.InvokeFont(dispid::kBackColor, kInvokePropertyGet, font), kDISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(dispatch.InvokeFont(dispid::kFont, kInvokePropertyPut, font), kDISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(dispatch.InvokeFont(dispid::kFont, kInvokeMethod, font), kDISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(font.Name(), "Changed");
    EXPECT_TRUE(fingerprint() == before);

    for (const char* name : {"", "Colz", "Cols ", " Cols", "_Tabulon", "Click", "GetChecked2"}) {
        int32_t id = 12345;
        EXPECT_EQ(dispatch.GetIDsOfNames(name, id), kDISP_E_UNKNOWNNAME) << name;
        EXPECT_EQ(id, 12345);
    }
    int32_t id = 0;
    EXPECT_EQ(dispatch.GetIDsOfNames(std::string_view("Cols\0", 5), id), kDISP_E_UNKNOWNNAME);
}

// Null is refused for numbers and Booleans but taken as "" for String parameters, so each call is
// compared with what an empty text gives.
TEST_F(DispatchTest, NullStringsAreTakenAsEmptyOnes) {
    loadSample();
    // Kept from before the calls, to show at the end that none of them disturbed the column
    // mappings.
    const std::string mappings = grid.GetAllFieldMappings();
    Variant loaded;
    // An empty path opens nothing, so the load reports False and the sample stays in place, as the
    // cell read below confirms.
    EXPECT_EQ(call("OpenFile", kInvokeMethod, {Variant::null(), int32_t{0}}, &loaded), kS_OK);
    EXPECT_EQ(loaded, Variant(false));
    EXPECT_EQ(grid.GetCellText(1, 1), "Mary Smith");
    EXPECT_EQ(get("FindBy", {Variant::null(), int32_t{EmpName}}), Variant(grid.FindBy("", EmpName)));
    EXPECT_EQ(call("SetEmpList", kInvokeMethod, {Variant::null()}), kS_OK);
    EXPECT_EQ(grid.FindBy("Mary Smith", EmpName), -1) << "an empty list leaves no employees";
    // A Variant parameter takes the null as it is.
    EXPECT_EQ(get("GetFieldMappingForCol", {Variant::null()}), Variant(grid.GetFieldMappingForCol(Variant::null())));
    EXPECT_EQ(grid.GetAllFieldMappings(), mappings);
}

// --- Coercion ------------------------------------------------------------------------

TEST(DispatchCoercion, ValuesBecomeTheirParametersTypesAsAutomationConvertsThem) {
    struct Case {
        Variant in;
        ValueType type;
        int32_t status;
        Variant out;
    };
    const Case cases[] = {
        {Variant("12"), ValueType::Long, kS_OK, int32_t{12}},
        {Variant(" -7 "), ValueType::Long, kS_OK, int32_t{-7}},
        {Variant("2.5"), ValueType::Long, kS_OK, int32_t{2}},
        {Variant("3.5"), ValueType::Long, kS_OK, int32_t{4}},
        {Variant("1e3"), ValueType::Long, kS_OK, int32_t{1000}},
        {Variant(-2.5), ValueType::Long, kS_OK, int32_t{-2}},
        {Variant(-3.5), ValueType::Long, kS_OK, int32_t{-4}},
        {Variant(0.5f), ValueType::Long, kS_OK, int32_t{0}},
        {Variant(2147483647.4), ValueType::Long, kS_OK, int32_t{2147483647}},
        {Variant(-2147483648.5), ValueType::Long, kS_OK, INT32_MIN},
        {Variant(true), ValueType::Long, kS_OK, int32_t{-1}},
        {Variant(false), ValueType::Long, kS_OK, int32_t{0}},
        {Variant(), ValueType::Long, kS_OK, int32_t{0}},
        {Variant(int16_t{-5}), ValueType::Long, kS_OK, int32_t{-5}},
        {Variant(Currency{25000}), ValueType::Long, kS_OK, int32_t{2}},
        {Variant(Currency{35000}), ValueType::Long, kS_OK, int32_t{4}},
        {Variant(Currency{-25000}), ValueType::Long, kS_OK, int32_t{-2}},
        {Variant(Currency{-25001}), ValueType::Long, kS_OK, int32_t{-3}},
        {Variant(Currency{21474836465000}), ValueType::Long, kS_OK, int32_t{2147483646}},
        {Variant(Currency{21474836474999}), ValueType::Long, kS_OK, INT32_MAX},
        {Variant(Currency{21474836475000}), ValueType::Long, kDISP_E_OVERFLOW, Variant()},
        {Variant::null(), ValueType::Long, kDISP_E_TYPEMISMATCH, Variant()},
        {Variant("12abc"), ValueType::Long, kDISP_E_TYPEMISMATCH, Variant()},
        {Variant("inf"), ValueType::Long, kDISP_E_TYPEMISMATCH, Variant()},
        {Variant(32767), ValueType::Integer, kS_OK, int16_t{32767}},
        {Variant("-32768"), ValueType::Integer, kS_OK, int16_t{-32768}},
        {Variant(-32768.5), ValueType::Integer, kS_OK, int16_t{-32768}},
        {Variant(-32769.5), ValueType::Integer, kDISP_E_OVERFLOW, Variant()},
        {Variant(true), ValueType::Integer, kS_OK, int16_t{-1}},
        {Variant(int32_t{7}), ValueType::GridMatchKey, kS_OK, int32_t{7}},
        {Variant("1"), ValueType::ImportFormats, kS_OK, int32_t{1}},
        {Variant(4.5), ValueType::EmpArray, kS_OK, int32_t{4}},
        {Variant("True"), ValueType::Boolean, kS_OK, true},
        {Variant("FALSE"), ValueType::Boolean, kS_OK, false},
        {Variant("0"), ValueType::Boolean, kS_OK, false},
        {Variant(" 2 "), ValueType::Boolean, kS_OK, true},
        {Variant(0.0), ValueType::Boolean, kS_OK, false},
        {Variant(-0.25), ValueType::Boolean, kS_OK, true},
        {Variant(Currency{1}), ValueType::Boolean, kS_OK, true},
        {Variant(Currency{0}), ValueType::Boolean, kS_OK, false},
        {Variant(), ValueType::Boolean, kS_OK, false},
        {Variant("yes"), ValueType::Boolean, kDISP_E_TYPEMISMATCH, Variant()},
        {Variant::null(), ValueType::Boolean, kDISP_E_TYPEMISMATCH, Variant()},
        {Variant("Smith & Sons"), ValueType::String, kS_OK, Variant("Smith & Sons")},
        {Variant("\xC3\xA9t\xC3\xA9"), ValueType::String, kS_OK, Variant("\xC3\xA9t\xC3\xA9")},
        {Variant::null(), ValueType::String, kS_OK, Variant("")},
        {Variant(), ValueType::String, kS_OK, Variant("")},
        {Variant(true), ValueType::String, kS_OK, Variant("True")},
        {Variant(false), ValueType::String, kS_OK, Variant("False")},
        {Variant(int32_t{-12}), ValueType::String, kS_OK, Variant("-12")},
        {Variant(int16_t{7}), ValueType::String, kS_OK, Variant("7")},
        {Variant(2.5), ValueType::String, kS_OK, Variant("2.5")},
        {Variant(0.1f), ValueType::String, kS_OK, Variant("0.1")},
        {Variant(Currency{125000}), ValueType::String, kS_OK, Variant("12.5")},
        {Variant(Currency{-1}), ValueType::String, kS_OK, Variant("-0.0001")},
        {Variant(Currency{30000}), ValueType::String, kS_OK, Variant("3")},
        // Beyond 2^53 ten-thousandths a double would lose the last digits.
        {Variant(Currency{9007199254740993}), ValueType::String, kS_OK, Variant("900719925474.0993")},
        {Variant(Currency{INT64_MIN}), ValueType::String, kS_OK, Variant("-922337203685477.5808")},
        {Variant(int32_t{-1}), ValueType::OleColor, kS_OK, int32_t{-1}},
        {Variant(4294967295.0), ValueType::OleColor, kS_OK, int32_t{-1}},
        {Variant(2147483648.0), ValueType::OleColor, kS_OK, INT32_MIN},
        {Variant("255"), ValueType::OleColor, kS_OK, int32_t{255}},
        {Variant(4294967296.0), ValueType::OleColor, kDISP_E_OVERFLOW, Variant()},
        {Variant::null(), ValueType::Variant, kS_OK, Variant::null()},
        {Variant(Currency{5}), ValueType::Variant, kS_OK, Currency{5}},
        {Variant("1.25"), ValueType::Single, kS_OK, 1.25f},
        {Variant(1e39), ValueType::Single, kDISP_E_OVERFLOW, Variant()},
        {Variant(int32_t{1}), ValueType::Font, kDISP_E_TYPEMISMATCH, Variant()},
    };
    for (const Case& c : cases) {
        Variant out = Variant("untouched");
        EXPECT_EQ(automation::coerce(c.in, c.type, out), c.status) << automation::toText(c.in);
        EXPECT_EQ(out, c.status == kS_OK ? c.out : Variant("untouched")) << automation::toText(c.in);
    }
}

TEST_F(DispatchTest, ArgumentsCoerceOnTheirWayIn) {
    loadSample();
    // Rows and columns from texts, fractions and booleans: row "1", column
    // 0.5 (half to even: 0), column 1.5 (2), row true (-1: nothing).
    EXPECT_EQ(get("GetCellText", {Variant("1"), Variant(0.5)}), Variant("W1"));
    EXPECT_EQ(get("GetCellText", {Variant(" 2 "), Variant(1.5)}), Variant("3"));
    EXPECT_EQ(get("GetCellText", {Variant(true), Variant(0)}), Variant(""));
    EXPECT_EQ(get("GetCellValue", {Variant(Currency{15000}), Variant("2")}), Variant(Currency{30000}));
    EXPECT_EQ(call("HasHeaders", kInvokePropertyPut, {Variant("False")}), kS_OK);
    EXPECT_FALSE(grid.HasHeaders());
    EXPECT_EQ(call("HasHeaders", kInvokePropertyPut, {Variant(-1.0)}), kS_OK);
    EXPECT_TRUE(grid.HasHeaders());
    EXPECT_EQ(call("BackColor", kInvokePropertyPut, {Variant("65280")}), kS_OK);
    EXPECT_EQ(grid.BackColor(), 0xFF00u);
    // The combined flags a host passes when it does not know the kind.
    Variant rows;
    EXPECT_EQ(dispatch.Invoke(dispid::kRows, kInvokeMethod | kInvokePropertyGet, {}, &rows), kS_OK);
    EXPECT_EQ(rows, Variant(grid.Rows()));
}

}  // namespace
}  // namespace marlwick::test
