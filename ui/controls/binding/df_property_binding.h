#pragma once
// dfPropertyBinding keeps a registered member of one component equal to a member of
// another: it checks the source once per frame and copies a changed value, optionally
// back from the target too, and turns a non-text source into a text target's text
// through a format text ("{0:F2}"). dfEventDrivenPropertyBinding copies only when named
// events fire, through hidden event bindings. dfSourceTextBinding binds nothing.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/value.h"
#include "ui/controls/binding/df_component_member_info.h"
#include "ui/controls/binding/df_observable_property.h"

class dfEventBinding;

class dfPropertyBinding : public engine::Behaviour {
 public:
  dfComponentMemberInfo DataSource;
  dfComponentMemberInfo DataTarget;
  std::u16string FormatString;
  bool TwoWay = false;
  bool AutoBind = true;
  bool AutoUnbind = true;

  // Creates a binding on the source's game object (or on `host`) and binds it. A missing
  // host, source or target, or an empty member name, raises ArgumentNullException.
  static dfPropertyBinding* Bind(engine::Component* source, const std::u16string& sourceMember,
                                 engine::Component* target, const std::u16string& targetMember);
  static dfPropertyBinding* Bind(engine::GameObject* host, engine::Component* source,
                                 const std::u16string& sourceMember, engine::Component* target,
                                 const std::u16string& targetMember);

  virtual void Bind();
  virtual void Unbind();
  bool get_IsBound() const { return isBound_; }
  // Both references valid and of the same member type.
  bool CanSynchronize() const;
  engine::Value FormatValue(const engine::Value& value);
  virtual std::u16string ToString() const;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 protected:
  // Checks both references and builds both accessors; false (logged) when it cannot.
  bool MakeAccessors();
  // The format text is used only for a non-text source feeding a text target.
  void DecideFormat();
  // A format error: logged, the binding switches itself off, the value goes unformatted.
  void OnFormatError(const std::string& why);

  // Shared: a copy in progress keeps its accessors when a format error unbinds.
  std::shared_ptr<dfObservableProperty> sourceProperty_;
  std::shared_ptr<dfObservableProperty> targetProperty_;
  bool isBound_ = false;
  bool useFormatString_ = false;

 private:
  void AutoBindIfValid();

  engine::Value lastFormattedValue_;
  std::u16string lastFormattedText_;
};

class dfEventDrivenPropertyBinding : public dfPropertyBinding {
 public:
  std::u16string SourceEventName;
  std::u16string TargetEventName;

  static dfEventDrivenPropertyBinding* Bind(engine::Component* source, const std::u16string& sourceMember,
                                            const std::u16string& sourceEvent, engine::Component* target,
                                            const std::u16string& targetMember, const std::u16string& targetEvent);
  static dfEventDrivenPropertyBinding* Bind(engine::GameObject* host, engine::Component* source,
                                            const std::u16string& sourceMember, const std::u16string& sourceEvent,
                                            engine::Component* target, const std::u16string& targetMember,
                                            const std::u16string& targetEvent);

  void Bind() override;
  void Unbind() override;
  std::u16string ToString() const override;
  // No per-frame copy: the events drive it.
  void Update() override {}

  // Called by name by the hidden event bindings.
  void MirrorSourceProperty();
  void MirrorTargetProperty();

 private:
  dfEventBinding* BindEvent(engine::Component* component, const std::u16string& eventName, const char16_t* mirror);

  engine::Ref<dfEventBinding> sourceEventBinding_;
  engine::Ref<dfEventBinding> targetEventBinding_;
};

class dfSourceTextBinding : public engine::Behaviour {
 public:
  dfComponentMemberInfo DataTarget;

  const std::u16string& get_Text() const { return text_; }
  void set_Text(std::u16string text);
  bool get_IsBound() const { return isBound_; }
  // Reports that a source text cannot be bound; binds nothing.
  void Bind();
  void Unbind() { isBound_ = false; }
  std::u16string ToString() const;
  void OnDisable() override { isBound_ = false; }

 private:
  std::u16string text_;
  bool isBound_ = false;
};
