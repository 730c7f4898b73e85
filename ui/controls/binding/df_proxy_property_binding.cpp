/*
 * Copies a member of a proxy's current data object to a target member, per frame and optionally
 * back. The component has three conditions: idle, waiting (listening to the proxy without
 * accessors for both sides) and bound. Bind moves it to waiting or bound, and DataChanged drops
 * the accessors of the old data object and binds again. Unbind acts only on a bound component, so
 * leaving the waiting condition takes a separate StopListening.
 */
#include "ui/controls/binding/df_proxy_property_binding.h"

#include "engine/debug.h"
#include "engine/text/utf16.h"
#include "ui/core/df_liveness_guard.h"

ENGINE_REFLECT(dfProxyPropertyBinding, engine::Behaviour) {
  r.Field("TwoWay", &dfProxyPropertyBinding::TwoWay);
  r.Property("IsBound", &dfProxyPropertyBinding::get_IsBound);
  // Registered so that both can be called by name through reflection.
  r.Method("Bind", &dfProxyPropertyBinding::Bind);
  r.Method("Unbind", &dfProxyPropertyBinding::Unbind);
}

namespace {

constexpr std::string_view kInvalidReferences = "Invalid data binding configuration - Source:";

}  // namespace

void dfProxyPropertyBinding::OnEnable() { AutoBind(); }
void dfProxyPropertyBinding::Start() { AutoBind(); }

void dfProxyPropertyBinding::OnDisable() {
  // Bound or waiting for data: a disabled binding listens no more.
  Unbind();
  // Unbind returns early when nothing is bound, so this call is what ends listening for a
  // component that was still waiting.
  StopListening();
}

void dfProxyPropertyBinding::AutoBind() {
  // Tests only that the source component exists, because the member name belongs to the proxy's
  // data object and not to the proxy itself.
  if (!isBound_ && DataSource.Component && DataTarget.get_IsValid()) Bind();
}

void dfProxyPropertyBinding::Bind() {
  if (isBound_) return;
  auto* proxy = dynamic_cast<dfDataObjectProxy*>(DataSource.Component.get());
  if (proxy == nullptr || !DataTarget.get_IsValid()) {
    engine::Debug::LogError(std::string(kInvalidReferences) + engine::ToUtf8(DataSource.ToString()) +
                            " Target:" + engine::ToUtf8(DataTarget.ToString()));
    return;
  }
  proxy_ = engine::Ref<dfDataObjectProxy>(proxy);
  // A null accessor on either side leaves the component unbound, but it still starts listening
  // below and tries again on the next data change.
  sourceProperty_ = proxy->GetProperty(DataSource.MemberName);
  targetProperty_ = DataTarget.GetProperty();
  isBound_ = sourceProperty_ != nullptr && targetProperty_ != nullptr;
  if (isBound_) {
    // The target's setter may destroy this binding.
    const dfLivenessGuard guard(this);
    const std::shared_ptr<dfObservableProperty> target = targetProperty_;
    target->set_Value(sourceProperty_->get_Value());
    if (!guard) return;
  }
  StartListening();
}

void dfProxyPropertyBinding::Unbind() {
  if (!isBound_) return;
  // Bind adds the listener again, so a rebind from OnDataChanged passes through here and ends with
  // a single registration.
  StopListening();
  sourceProperty_.reset();
  targetProperty_.reset();
  isBound_ = false;
}

void dfProxyPropertyBinding::StartListening() {
  // The flag prevents a second registration when Bind runs again while the component is already
  // waiting.
  if (listening_ || !proxy_) return;
  listening_ = true;
  proxy_->DataChanged.AddListener(this, &dfProxyPropertyBinding::OnDataChanged);
}

void dfProxyPropertyBinding::StopListening() {
  if (!listening_) return;
  listening_ = false;
  if (dfDataObjectProxy* proxy = proxy_.get()) proxy->DataChanged.RemoveListener(this, &dfProxyPropertyBinding::OnDataChanged);
}

// Ignores the object it is handed, since Bind asks the proxy for the accessor. The old accessors
// must go first: they belong to the replaced object, and Bind returns at once while the bound flag
// is set.
void dfProxyPropertyBinding::OnDataChanged(engine::Object*) {
  Unbind();
  if (DataSource.Component) Bind();
}

void dfProxyPropertyBinding::Update() {
  if (sourceProperty_ == nullptr || targetProperty_ == nullptr) return;
  const dfLivenessGuard guard(this);
  const std::shared_ptr<dfObservableProperty> source = sourceProperty_;
  const std::shared_ptr<dfObservableProperty> target = targetProperty_;
  // When both sides changed, the source wins and the target's change is overwritten.
  if (source->get_HasChanged()) {
    target->set_Value(source->get_Value());
    if (!guard) return;
    source->ClearChangedFlag();
  } else if (TwoWay && target->get_HasChanged()) {
    source->set_Value(target->get_Value());
    if (!guard) return;
    target->ClearChangedFlag();
  }
}

std::u16string dfProxyPropertyBinding::ToString() const { return DataSource.ToString() + u" -> " + DataTarget.ToString(); }
