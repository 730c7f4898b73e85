#pragma once
// dfProxyPropertyBinding: a property binding whose source is a member of a proxy's
// current data object. It binds as soon as the proxy has data and rebinds each time the
// data object is replaced. It listens to the proxy only while enabled, with itself as
// the handler's owner, so a destroyed binding is never called.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "ui/controls/binding/df_component_member_info.h"
#include "ui/controls/binding/df_data_object_proxy.h"
#include "ui/controls/binding/df_observable_property.h"

class dfProxyPropertyBinding : public engine::Behaviour {
 public:
  // Its component is the proxy; its member names a member of the proxy's data object.
  dfComponentMemberInfo DataSource;
  dfComponentMemberInfo DataTarget;
  bool TwoWay = false;

  void Bind();
  void Unbind();
  bool get_IsBound() const { return isBound_; }
  std::u16string ToString() const;
  void OnDataChanged(engine::Object* data);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

 private:
  void AutoBind();
  void StartListening();
  void StopListening();

  std::shared_ptr<dfObservableProperty> sourceProperty_;
  std::shared_ptr<dfObservableProperty> targetProperty_;
  engine::Ref<dfDataObjectProxy> proxy_;
  bool isBound_ = false;
  bool listening_ = false;
};
