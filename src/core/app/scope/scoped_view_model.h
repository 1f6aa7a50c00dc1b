#pragma once
// The base of view-models that QML creates and that read the provider scope:
// once QML has set the model's properties it binds to the scope of its
// engine and calls attach(); tests bind to a scope directly.
//
//   class PickerModel : public ScopedViewModel {
//     void attach() override { subscriptions_.push_back(scope().listen(…)); rebuild(); }
//   };
//
// A model whose engine has no scope, or whose attach() throws, stays unbound
// (scopeOrNull() is null) and logs why under `what`.
#include <QObject>
#include <QtQml/qqmlparserstatus.h>

#include "core/state/provider_container.h"

namespace orvanta {

class ScopedViewModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)

 public:
  explicit ScopedViewModel(const char* what, QObject* parent = nullptr) : QObject(parent), what_(what) {}
  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);
  bool bound() const { return scope_ != nullptr; }

 protected:
  virtual void attach() = 0;
  state::ProviderContainer* scopeOrNull() const { return scope_; }
  state::ProviderContainer& scope() const { return *scope_; }

 private:
  const char* what_;
  state::ProviderContainer* scope_ = nullptr;
};

}  // namespace orvanta
