/*
 * Holds the process's single platform backend, chosen from the environment on first use or put in
 * place by install().
 */
#include "lime/app/Backend.h"

#include <cstdlib>
#include <cstring>

#include "lime/app/HeadlessBackend.h"
#include "lime/app/SdlBackend.h"

namespace lime::app {

namespace {
std::unique_ptr<Backend>& slot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
}  // namespace

Backend& Backend::instance() {
  auto& b = slot();
  if (!b) {
    const char* choice = std::getenv("VORTA_BACKEND");
    if (choice && std::strcmp(choice, "headless") == 0)
      b = std::make_unique<HeadlessBackend>();
    else
      b = std::make_unique<SdlBackend>();
  }
  return *b;
}

std::unique_ptr<Backend> Backend::install(std::unique_ptr<Backend> backend) {
  // After the swap the parameter holds the previous backend, or null if none was created yet.
  std::swap(slot(), backend);
  return backend;
}

}  // namespace lime::app
