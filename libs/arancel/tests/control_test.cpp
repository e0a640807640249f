// The tariff control as the host sees it before a call: identity, properties, inputs,
// stored properties, the benefit list and late binding.
#include <gtest/gtest.h>

#include <filesystem>

#include "arancel/control.h"
#include "arancel/trace_files.h"
#include "reg/registry.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"

namespace arancel {
namespace {

// Makes a collection through its program id, as a host would, and adds the pairs in the order
// given. The caller owns the only reference until it is put into a control.
std::shared_ptr<melquin::IVars> VarsOf(
    std::initializer_list<std::pair<const char*, const char*>> e) {
    auto v = com::Create<melquin::IVars>(melquin::kProgIdVars);
    for (const auto& [n, val] : e) v->AddVar(n, val);
    return v;
}

// An rt::Object that does not implement IVars: it passes the parameter type of the Put methods and
// must be turned down by them at run time.
struct NotAVars : rt::Object {};

// The control already empties trace files while it is being constructed, so c_ is declared after
// root_ and host_: members are built in declaration order and destroyed in reverse.
class ControlTest : public ::testing::Test {
  protected:
    testsupport::TempRoot root_;
    testsupport::ScriptedHost host_;
    CVedidozCtrl c_;
};

TEST_F(ControlTest, MadeByProgIdWithItsDefaults) {
    // The program id and the class id must both lead to the class; the defaults are then read from
    // an object that nobody has touched.
    auto c = com::Create<IVedidoz>("vedidoz.vedidozctrl.1");
    ASSERT_TRUE(c);
    EXPECT_TRUE(com::Create<IVedidoz>(kClsid));
    EXPECT_EQ(c->Host(), "");
    EXPECT_EQ(c->Port(), "");
    EXPECT_FALSE(c->Debug());
    EXPECT_EQ(c->PathDebug(), "C:\\");
    EXPECT_TRUE(c->BtnNoSeleccionar());
    EXPECT_EQ(c->Lang(), 0);
    EXPECT_EQ(c->MsgError(), "");
    for (auto in : {c->Art(), c->InfCom(), c->Gen(), c->Suf(), c->MDes()}) {
        ASSERT_TRUE(in);
        EXPECT_EQ(in->Count(), 0);
    }
    for (auto r : {c->RInfCom(), c->RSuf(), c->RItem(), c->RMDes(), c->RRegla(), c->RMsgGral(),
                   c->RDocs(), c->RMsgs(), c->RModelos(), c->RCupo(), c->RSol()})
        EXPECT_EQ(r->Sorted(), 1);
    EXPECT_EQ(c->RBnf()->Sorted(), 1);
    EXPECT_EQ(c->RLqa()->Sorted(), 1);
}

TEST_F(ControlTest, ConstructionEmptiesTheResultTracesInTheTraceDirectory) {
    const auto dir = rt::folders::Trace();
    // The test body creates nothing: these five files are there because the fixture has
    // constructed c_.
    for (const char* n :
         {"vedidoz.trc", "reglasOk.trc", "reglas.trc", "listasOk.trc", "listas.trc"}) {
        ASSERT_TRUE(std::filesystem::exists(dir / n)) << n;
        EXPECT_EQ(std::filesystem::file_size(dir / n), 0u);
        auto perms = std::filesystem::status(dir / n).permissions();
        // Masking with group_all and others_all must leave no bit, which is what the creation mode
        // 0600 gives.
        EXPECT_EQ(perms & std::filesystem::perms::group_all, std::filesystem::perms::none);
        EXPECT_EQ(perms & std::filesystem::perms::others_all, std::filesystem::perms::none);
    }
}

TEST_F(ControlTest, TraceNamesKeepOnlyTheirLastName) {
    const auto dir = rt::folders::Trace();
    EXPECT_EQ(TracePath("C:\\", "listas.trc"), (dir / "listas.trc").string());
    // Without a closing slash the folder's last part becomes a prefix of the file name, here
    // "temp" + "listas.trc". With "C:\" nothing is left over and the name stays as it is.
    EXPECT_EQ(TracePath("C:\\temp", "listas.trc"), (dir / "templistas.trc").string());
    EXPECT_EQ(TracePath("/etc/../x/", "a.trc"), (dir / "a.trc").string());
    // The cut is made on the joined text, so a path inside the name is dropped as well.
    EXPECT_EQ(TracePath("", "c:\\art.trc"), (dir / "art.trc").string());
}

TEST_F(ControlTest, InputsArePutByReferenceAndCleared) {
    auto art = VarsOf({{"A", "1"}});
    auto gen = VarsOf({{"DDDTOFICIA", "20260105"}});
    c_.PutArt(art);
    c_.PutGen(gen);
    // Compares pointers, not contents: the control holds the host's own object, which is why
    // clearing it below is seen through art and gen.
    EXPECT_EQ(c_.Art(), art);
    c_.PutArt(nullptr);  // none keeps what was held
    EXPECT_EQ(c_.Art(), art);
    c_.AddBenef("X");
    c_.InfCom()->AddVar("C", "1");
    EXPECT_TRUE(c_.ClearAllData());
    EXPECT_EQ(art->Count(), 0);  // the host's own collections
    EXPECT_EQ(gen->Count(), 0);
    EXPECT_EQ(c_.InfCom()->Count(), 0);
    EXPECT_EQ(c_.BenefitList(), "");
}

TEST_F(ControlTest, APutOfAnObjectThatIsNoCollectionLeavesNone) {
    // Each put is paired with its own message. The names in the texts differ from the methods':
    // InfCom is reported as COM and MDes as MARCA.
    const std::pair<void (CVedidozCtrl::*)(const rt::ObjectPtr&), const char*> puts[] = {
        {&CVedidozCtrl::PutArt, "Objeto ART no definido IVars"},
        {&CVedidozCtrl::PutInfCom, "Objeto COM no definido IVars"},
        {&CVedidozCtrl::PutGen, "Objeto GEN no definido IVars"},
        {&CVedidozCtrl::PutSuf, "Objeto SUF no definido IVars"},
        {&CVedidozCtrl::PutMDes, "Objeto MARCA no definido IVars"},
    };
    for (const auto& [put, text] : puts) {
        (c_.*put)(std::make_shared<NotAVars>());
        EXPECT_EQ(host_.LastBox().prompt, text);
        EXPECT_EQ(host_.LastBox().title, "ERROR");
    }
    // A put of the wrong kind of object drops the input held before, unlike a put of nullptr,
    // which keeps it.
    EXPECT_FALSE(c_.Art());
    EXPECT_FALSE(c_.MDes());
    EXPECT_TRUE(c_.ClearAllData());  // passes over an input that holds none
}

TEST_F(ControlTest, BenefitListJoinsCodesWithSingleBlanks) {
    c_.AddBenef("");
    EXPECT_EQ(c_.BenefitList(), "");
    c_.AddBenef("A");
    c_.AddBenef("");
    c_.AddBenef("B");
    // Two blanks stand between A and B, because the empty code in the middle still brings its
    // separator. An empty code added to an empty list leaves no mark.
    EXPECT_EQ(c_.BenefitList(), "A  B");
}

TEST_F(ControlTest, StoredPropertiesInTheirOrderAndDefaults) {
    PropertyValues expected = {
        {"Debug", false},     {"MsgError", ""},           {"Host", ""},         {"Port", ""},
        {"Lang", int16_t{0}}, {"BtnNoSeleccionar", true}, {"PathDebug", "C:\\"}};
    auto props = c_.WriteProperties();
    // An assertion that stops the test on a different size, since the loop below indexes both
    // lists by the same i. Order is part of what is checked.
    ASSERT_EQ(props.size(), expected.size());
    for (size_t i = 0; i < props.size(); ++i) {
        EXPECT_EQ(props[i].first, expected[i].first);
        EXPECT_TRUE(props[i].second == expected[i].second) << props[i].first;
    }
    // Writing the properties out does not mark the control as modified; setting one does.
    EXPECT_FALSE(c_.IsModified());
    c_.SetHost("10.0.0.1");
    EXPECT_TRUE(c_.IsModified());
    c_.SetLang(1);
    c_.SetPathDebug("/x/");
    CVedidozCtrl other;
    other.ReadProperties(c_.WriteProperties());
    EXPECT_EQ(other.Host(), "10.0.0.1");
    EXPECT_EQ(other.Lang(), 1);
    EXPECT_EQ(other.PathDebug(), "/x/");
    other.ResetState();
    EXPECT_EQ(other.Host(), "");
    EXPECT_EQ(other.PathDebug(), "C:\\");
    EXPECT_TRUE(other.BtnNoSeleccionar());
}

TEST_F(ControlTest, LangTextsAndTheBrowsersNames) {
    EXPECT_EQ(LangDisplayText(0), "0 - Español");
    EXPECT_EQ(LangDisplayText(1), "1 - Frances");
    // The label treats every value but 0 as French, while the control's own texts below stay
    // Spanish for 2 and turn French at 1.
    EXPECT_EQ(LangDisplayText(2), "1 - Frances");
    c_.SetLang(2);
    EXPECT_EQ(c_.Text(2058), "La ejecucion del arancel ha sido cancelada por el usuario!!!");
    c_.SetLang(1);
    EXPECT_EQ(c_.Text(2058), "L'execution du tarif a été interrompue par l'utilisateur !!!");
    EXPECT_EQ(c_.Text(2098), "");  // no French entry
    EXPECT_EQ(c_.Text(2059), "");  // the format has no French set: taken by its own number
}

TEST_F(ControlTest, LateBindingByIdAndByName) {
    EXPECT_EQ(IdOfName("ClearAllData"), dispid::ClearAllData);
    // Names are found whatever their case, and a name the control does not have gives 0 instead of
    // an error.
    EXPECT_EQ(IdOfName("clearalldata"), 26);
    EXPECT_EQ(IdOfName("ExecAra"), 27);
    EXPECT_EQ(IdOfName("MoveNextTax"), 0);
    Invoke(c_, dispid::Host, InvokeKind::PropertyPut, {rt::Variant("h")});
    EXPECT_EQ(Invoke(c_, IdOfName("Host"), InvokeKind::PropertyGet).ToString(), "h");
    auto art = VarsOf({{"A", "1"}});
    // An object is put with PropertyPutRef and must be wrapped as an rt::ObjectPtr first; the read
    // below has to return the same pointer.
    Invoke(c_, dispid::Art, InvokeKind::PropertyPutRef, {rt::Variant(rt::ObjectPtr(art))});
    EXPECT_EQ(Invoke(c_, dispid::Art, InvokeKind::PropertyGet).ToObject(), art);
    Invoke(c_, dispid::AddBenef, InvokeKind::Method, {rt::Variant("*")});
    EXPECT_EQ(c_.BenefitList(), "*");
    EXPECT_TRUE(Invoke(c_, IdOfName("ClearAllData"), InvokeKind::Method).ToBool());
    EXPECT_EQ(art->Count(), 0);
    auto rItem = Invoke(c_, dispid::RItem, InvokeKind::PropertyGet).ToObject();
    EXPECT_EQ(rItem, c_.RItem());
    // A try block instead of EXPECT_THROW, because the error's number is checked too. FAIL ends
    // the test if the write is accepted.
    try {
        Invoke(c_, dispid::MsgError, InvokeKind::PropertyPut, {rt::Variant("x")});
        FAIL() << "MsgError took a write";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 383);
    }
    EXPECT_THROW(Invoke(c_, 99, InvokeKind::PropertyGet), rt::Error);
}

TEST_F(ControlTest, SelfRegistrationWritesTheClassKeys) {
    ASSERT_EQ(RegisterServer("/opt/tekal/lib/libarancel.so"), 0);
    // Reads the default value of a key. A key that cannot be opened gives "<missing>", so that
    // after unregistering an absent key is told apart from one with an empty value.
    auto value = [](const std::string& path) {
        reg::HKEY k = 0;
        if (reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &k))
            return std::string("<missing>");
        std::string data;
        reg::RegQueryValueEx(k, "", nullptr, &data);
        reg::RegCloseKey(k);
        return reg::DecodeString(data);
    };
    EXPECT_EQ(value(std::string(kProgId) + "\\CLSID"), kClsid);
    EXPECT_EQ(value(std::string("CLSID\\") + kClsid + "\\ProgID"), kProgId);
    EXPECT_EQ(value(std::string("CLSID\\") + kClsid), "Zozerur Control");
    EXPECT_EQ(UnregisterServer(), 0);
    EXPECT_EQ(value(std::string(kProgId) + "\\CLSID"), "<missing>");
}

}  // namespace
}  // namespace arancel
