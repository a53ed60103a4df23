#pragma once

#include "platform/clip.hpp"
#include "platform/scope.hpp"

namespace screens {

// The title screen: play, level selection, the publisher's page (from two controls) and the
// privacy policy. It keeps no state; every return to it builds a fresh one.
class SplashScreen final : public rt::Clip {
 public:
  SplashScreen(rt::Runtime& runtime, const rt::Symbol& symbol);

  void OnCarGame(rt::Event& e);
  void btnLogoMore(rt::Event& e);
  void btnLogoMore5(rt::Event& e);
  void privacy_policy_fun(rt::Event& e);

 private:
  rt::Scope scope_{*this};
};

}  // namespace screens
