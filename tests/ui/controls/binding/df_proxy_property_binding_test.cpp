/*
 * Checks a proxy that stands in for a replaceable data object, and a binding that copies a member
 * of that object into a control. The fixture wires one proxy, one target and two data objects,
 * with a listener that records what the proxy raises. Setting the proxy's data binds and copies at
 * once, whereas a later change to a member travels on the next player.Step(). Disabling or
 * destroying the binding has to take its listener off the proxy again.
 */
#include "ui/controls/binding/df_proxy_property_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"

namespace {

class CharacterData : public engine::Behaviour {
 public:
  int Health = 0;
};

class HealthBar : public engine::Behaviour {
 public:
  float Value = 0.0f;
};

}  // namespace

// The strings registered here are the names the member infos and GetPropertyType look up. Health
// is an int and Value a float, so a bound value is converted on its way across.
ENGINE_REFLECT(CharacterData, engine::Behaviour) { r.Field("Health", &CharacterData::Health); }
ENGINE_REFLECT(HealthBar, engine::Behaviour) { r.Field("Value", &HealthBar::Value); }

namespace {

class ProxyTest : public testing::Test {
 protected:
  void SetUp() override {
    proxy = engine::GameObject::Create("proxy")->AddComponent<dfDataObjectProxy>();
    proxy->DataChanged.AddListener([this](engine::Object* data) { raised.push_back(data); });
    bar = engine::GameObject::Create("bar")->AddComponent<HealthBar>();
    first = engine::GameObject::Create("first")->AddComponent<CharacterData>();
    second = engine::GameObject::Create("second")->AddComponent<CharacterData>();
    first->Health = 10;
    second->Health = 20;
  }

  dfProxyPropertyBinding* NewBinding() {
    engine::GameObject* host = engine::GameObject::Create("binding");
    // The host sleeps while the component is added, so the binding is first enabled when both of
    // its ends are set.
    host->SetActive(false);
    auto* binding = host->AddComponent<dfProxyPropertyBinding>();
    binding->DataSource = dfComponentMemberInfo(proxy, u"Health");
    binding->DataTarget = dfComponentMemberInfo(bar, u"Value");
    host->SetActive(true);
    return binding;
  }

  engine::Player player;
  dfDataObjectProxy* proxy = nullptr;
  HealthBar* bar = nullptr;
  CharacterData* first = nullptr;
  CharacterData* second = nullptr;
  std::vector<engine::Object*> raised;
};

// Setting the same object twice raises one event, and the type name comes from the object.
// Clearing the data raises null but keeps the name.
TEST_F(ProxyTest, DataChangesAreRaisedOnceAndTypeNameFollows) {
  proxy->set_Data(first);
  proxy->set_Data(first);
  EXPECT_EQ(raised, (std::vector<engine::Object*>{first}));
  EXPECT_EQ(proxy->get_TypeName(), u"CharacterData");
  EXPECT_NE(proxy->get_DataType(), nullptr);
  ASSERT_NE(proxy->GetPropertyType(u"Health"), nullptr);
  EXPECT_EQ(proxy->GetPropertyType(u"Health")->key, engine::TypeKey::Of<int>());
  EXPECT_EQ(proxy->GetPropertyType(u"Nothing"), nullptr);

  proxy->set_Data(nullptr);
  EXPECT_EQ(raised.back(), nullptr);
  EXPECT_EQ(proxy->get_TypeName(), u"CharacterData") << "an empty data object keeps the name";
  EXPECT_EQ(proxy->GetProperty(u"Health"), nullptr);

  proxy->set_Data(second);
  raised.clear();
  // A new type name drops the current data object, which listeners see as a null.
  proxy->set_TypeName(u"Other");
  EXPECT_EQ(raised, (std::vector<engine::Object*>{nullptr}));
  EXPECT_FALSE(proxy->get_HasData());
}

TEST_F(ProxyTest, BindingWaitsForDataThenFollowsReplacements) {
  dfProxyPropertyBinding* binding = NewBinding();
  EXPECT_FALSE(binding->get_IsBound());
  proxy->set_Data(first);
  EXPECT_TRUE(binding->get_IsBound());
  EXPECT_FLOAT_EQ(bar->Value, 10.0f) << "copied at once";

  proxy->set_Data(second);
  EXPECT_FLOAT_EQ(bar->Value, 20.0f);
  first->Health = 11;
  player.Step();
  EXPECT_FLOAT_EQ(bar->Value, 20.0f) << "the old object is no longer watched";
  second->Health = 21;
  player.Step();
  EXPECT_FLOAT_EQ(bar->Value, 21.0f);
}

TEST_F(ProxyTest, TwoWayWritesTheTargetIntoTheDataObject) {
  proxy->set_Data(first);
  dfProxyPropertyBinding* binding = NewBinding();
  binding->TwoWay = true;
  // No event announces this write; the binding finds it during the step and converts 42.0f to the
  // int 42.
  bar->Value = 42.0f;
  player.Step();
  EXPECT_EQ(first->Health, 42);
}

TEST_F(ProxyTest, DisabledBindingStopsListeningAndBindsAgainWhenEnabled) {
  dfProxyPropertyBinding* binding = NewBinding();
  binding->set_enabled(false);
  EXPECT_EQ(proxy->DataChanged.listenerCount(), 1u) << "only the test's own listener";
  proxy->set_Data(first);
  EXPECT_FALSE(binding->get_IsBound());
  EXPECT_FLOAT_EQ(bar->Value, 0.0f);
  binding->set_enabled(true);
  EXPECT_TRUE(binding->get_IsBound());
  EXPECT_FLOAT_EQ(bar->Value, 10.0f);

  // Destroying an enabled binding must unsubscribe it as disabling does, so the bar stays at 10
  // when the second object arrives.
  engine::Object::DestroyImmediate(binding->gameObject());
  EXPECT_EQ(proxy->DataChanged.listenerCount(), 1u);
  proxy->set_Data(second);
  EXPECT_FLOAT_EQ(bar->Value, 10.0f);
}

TEST_F(ProxyTest, UnknownTypeNameIsLoggedAtStart) {
  std::vector<std::string> errors;
  engine::Debug::SetEchoToStderr(false);
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& text) {
    if (type == engine::LogType::Error) errors.push_back(text);
  });
  proxy->set_TypeName(u"NoSuchType");
  player.Step();
  // The listener captures the local vector by reference, so it is removed before that vector goes
  // out of scope.
  engine::Debug::RemoveListener(token);
  engine::Debug::SetEchoToStderr(true);
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
