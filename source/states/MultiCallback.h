#pragma once
// Named one-shot triggers and one final call-back that runs once every trigger handed
// out so far has fired. Triggers do not keep the collector alive: one fired after the
// collector is gone does nothing.
#include <memory>
#include <string>

#include "runtime/Array.h"
#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/haxe/ds/StringMap.h"

namespace states {

class MultiCallback : public runtime::Object {
  VORTA_CLASS(MultiCallback)

  // logId: null for no log lines.
  explicit MultiCallback(runtime::Dynamic callback = {}, runtime::Dynamic logId = {});
  ~MultiCallback() override;

  // The trigger of a new entry "<length>:<id>".
  runtime::Dynamic add(const std::string& id = "untitled");
  void log(const std::string& message) const;
  runtime::Ref<runtime::Array> getFired() const;
  runtime::Ref<runtime::Array> getUnfired() const;

  runtime::Dynamic callback;
  runtime::Dynamic logId;
  int length = 0;
  int numRemaining = 0;
  runtime::Ref<runtime::haxe::ds::StringMap> unfired = runtime::make<runtime::haxe::ds::StringMap>();
  runtime::Ref<runtime::Array> fired = runtime::make<runtime::Array>();

 private:
  void fire(const std::string& id);

  // What the triggers reach the collector through; cleared when it goes.
  std::shared_ptr<MultiCallback*> self_ = std::make_shared<MultiCallback*>(this);
};

}  // namespace states
