#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/game_classes.hpp"
#include "makeover/stage_table.hpp"
#include "platform/clip.hpp"
#include "platform/runtime.hpp"
#include "shell/config.hpp"
#include "shell/game.hpp"
#include "shell/game_fixture.hpp"
#include "shell/main.hpp"
#include "stages/facecare/coverage_pass.hpp"
#include "support/fake_ad_service.hpp"
#include "support/harness.hpp"

namespace testing_support {

// A plain Level_1 with every element the level's code looks up, on the frames where it
// looks, in plain boxes on a grid: each element stands in its own 40 x 24 cell, so a test can
// touch any of them without hitting another. Props, menus and tips have the real frame
// counts, frame actions and signals. The front screens come from the shipped art.
class LevelArt {
 public:
  struct Placed {
    std::string name;
    std::string symbol;
    int first, last;  // frames
    int cell;
    std::string layer = "";  // the layer's name, when the code looks for the layer
  };

  LevelArt() {
    shared("Restart_btn", "fx_part", 1, 21);
    shared("Morebtn", "fx_state2", 1, 21);
    shared("yourLogoSmll", "fx_state2", 1, 21);
    shared("rate_us_btn", "fx_part", 1, 21);
    shared("hint_mc", "fx_hint", 1, 21);
    shared("next1", "fx_part", 1, 20);
    for (int i = 1; i <= 4; ++i) shared("stea" + std::to_string(i), "fx_stars", 1, 21);
    // The holders first, then each stage's own elements, as the stage table names them.
    for (const makeover::StageRow& row : makeover::stageTable()) {
      if (const auto* c = std::get_if<stages::cosmetics::Stage>(&row.family))
        shared(std::string(c->holder), "fx_holder" + std::to_string(c->kind->choices + 1), 1, 21);
      if (const auto* w = std::get_if<stages::wardrobe::Stage>(&row.family))
        shared(std::string(w->holder), "fx_holder12", 1, 21);
    }
    for (const makeover::StageRow& row : makeover::stageTable()) {
      if (const auto* f = std::get_if<stages::facecare::Stage>(&row.family))
        faceCare(row.stage, *f);
      if (const auto* c = std::get_if<stages::cosmetics::Stage>(&row.family))
        cosmetic(row.stage, *c);
      if (const auto* w = std::get_if<stages::wardrobe::Stage>(&row.family))
        for (int k = 1; k <= stages::wardrobe::kItems; ++k)
          own(std::string(w->word) + std::to_string(k), "fx_part", row.stage);
      if (const auto* f = std::get_if<makeover::finale::Stage>(&row.family)) {
        own("Next_btn", "fx_part", row.stage);
        own("foto_btn", "fx_state2", row.stage);
        own(std::string(f->crown), "fx_state2", row.stage);
      }
    }
    // Topmost: the cover and its banner.
    shared("stea_fata", "fx_stars", 1, 21);
    shared("brush_anim", "fx_brush", 1, 21);
    shared("ecran_negru", "fx_part", 1, 21);
    shared("level_complete_mc", "fx_part", 1, 21);
    // The models, found by their layers: what a carried look is let go over.
    for (int m : {1, 2}) {
      placed_.push_back({"", "fx_part", m == 1 ? 1 : 11, 21, nextShared_++});
      placed_.back().layer = "model " + std::to_string(m);
    }
  }

  // The library's files: the shipped art but its level, and this level.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    for (const char* f : {"common.json", "shell.json", "screens.json", "ads.json", "intro.json"}) {
      std::ifstream in(Harness::assetDir() / "art" / f);
      std::stringstream text;
      text << in.rdbuf();
      out[f] = text.str();
    }
    out["zz_level_fixture.json"] = json();
    return out;
  }

  // Where an element stands on the stage on a frame: the centre of its cell.
  rt::Point centre(const std::string& name, int frame) const {
    for (const Placed& p : placed_)
      if ((p.name == name || (p.name.empty() && p.layer == name)) && p.first <= frame &&
          frame <= p.last)
        return {p.cell % 20 * 40 + 20.0, p.cell / 20 * 24 + 12.0};
    return {-100, -100};
  }

 private:
  void shared(const std::string& name, const std::string& symbol, int first, int last) {
    placed_.push_back({name, symbol, first, last, nextShared_++});
  }
  // Placed on one frame only; cells of different frames may coincide.
  void own(const std::string& name, const std::string& symbol, int frame) {
    int& next = nextOwn_[frame];
    if (next == 0) next = 120;
    placed_.push_back({name, symbol, frame, frame, next++});
  }
  void faceCare(int stage, const stages::facecare::Stage& care) {
    for (const char* n : {"crema1_btn", "crema2_btn", "dush_btn"}) own(n, "fx_part", stage);
    for (int i = 1; i <= stages::facecare::kSpots; ++i) {
      own("crema_pct" + std::to_string(i), "fx_part", stage);
      own("crema2_pct" + std::to_string(i), "fx_part", stage);
    }
    own("cursor_pensula", "fx_brush_tool", stage);
    own("cursor_dush", "fx_shower_tool", stage);
    own("prosop_btn", "Symbol5_116", stage);
    own("crema_cearcane", "Symbol34_111", stage);
    // The cucumbers play in the button itself, or in a clip of their own the button gives way to.
    own("castraveti_btn", care.hideCucumberButton ? "fx_part" : "Symbol207_228", stage);
    if (care.hideCucumberButton) own(std::string(care.cucumbers), "Symbol207_228", stage);
    own("aburi_btn", "Symbol6_86", stage);
  }
  // The choices, and the menu that opens on them (the lipsticks, which go back to frame 1 at
  // the end, have two frames).
  void cosmetic(int stage, const stages::cosmetics::Stage& c) {
    const stages::cosmetics::Kind& kind = *c.kind;
    std::string word(c.word);
    bool rewinds = kind.end == stages::cosmetics::StageEnd::Rewind;
    for (int k = 1; k <= kind.choices; ++k)
      own(word + std::to_string(k), rewinds ? "fx_choice2" : "fx_part", stage);
    if (kind.menuButton.empty()) return;
    if (kind.menuClip != kind.menuButton) own(std::string(kind.menuButton), "fx_part", stage);
    own(std::string(kind.menuClip), "fx_menu_" + word, stage);
  }

  static std::string clip(int frames, const std::string& actions, const std::string& layers) {
    return R"({"frames": )" + std::to_string(frames) + R"(, "actions": )" + actions +
           R"(, "layers": [)" + layers + "]}";
  }
  static std::string box(const std::string& extra = "") {
    return R"({"keyframes": [{"frame": 1, "symbol": "fx_box", "sx": 0.4, "sy": 0.48)" + extra +
           "}]}";
  }
  static std::string swatches(const std::string& word, int count) {
    std::string layers = box();
    for (int k = 1; k <= count; ++k)
      layers += R"(, {"keyframes": [{"frame": 1, "symbol": "fx_dot", "name": ")" + word +
                std::to_string(k) + R"("}]})";
    return layers;
  }

  std::string json() const {
    std::string box = Harness::fixtureDir().string() + "/svg/box.svg";
    std::string dot = Harness::fixtureDir().string() + "/svg/dot.svg";
    std::map<std::string, std::string> s;
    s["fx_box"] = R"({"svg": ")" + box + R"("})";
    s["fx_dot"] = R"({"svg": ")" + dot + R"("})";
    const std::string stop = R"({"all": "stop"})";
    s["fx_part"] = clip(1, "{}", LevelArt::box());
    s["fx_state2"] = clip(2, stop, LevelArt::box());
    s["fx_choice2"] = clip(2, stop, LevelArt::box());
    s["fx_hint"] = clip(16, stop, LevelArt::box());
    for (int n : {7, 11, 12, 16})
      s["fx_holder" + std::to_string(n)] = clip(n, stop, LevelArt::box());
    s["fx_stars"] = clip(10, R"({"1": "stop"})", LevelArt::box());
    s["fx_brush"] = clip(8, R"({"1": "stop", "8": "stop"})", LevelArt::box());
    s["fx_tip2"] = clip(2, stop, R"({"keyframes": [{"frame": 1, "symbol": "fx_dot"}]})");
    s["fx_brush_tool"] = clip(
        1, "{}",
        R"({"keyframes": [{"frame": 1, "symbol": "fx_tip2", "name": "vopsea_pensula", "x": -5, "y": -5}]})");
    s["fx_shower_tool"] = clip(
        1, "{}",
        R"({"keyframes": [{"frame": 1, "symbol": "fx_dot", "name": "apa_dush", "x": -5, "y": -5}]})");
    auto prop = [](int frames, const std::string& signal, const std::string& extra = "") {
      return clip(frames,
                  R"({"1": "stop", )" + extra + "\"" + std::to_string(frames) +
                      R"(": ["stop", "signal )" + signal + R"("]})",
                  LevelArt::box());
    };
    s["Symbol5_116"] = prop(92, "gata_prosop");
    s["Symbol34_111"] = prop(110, "gata_crema_cearcane");
    s["Symbol207_228"] = prop(195, "gata_castraveti", R"("30": "signal gata_crema_cearcane", )");
    s["Symbol6_86"] = prop(77, "gata_aburi");
    s["fx_menu_fard"] =
        clip(19, R"({"1": "stop", "19": ["stop", "signal gata_menu_fard"]})", LevelArt::box());
    s["fx_menu_machiaj"] = clip(11, R"({"1": "stop", "11": ["stop", "signal gata_menu_machiaj"]})",
                                swatches("machiaj", 10));
    s["fx_menu_ruj"] =
        clip(19, R"({"1": "stop", "19": ["stop", "signal gata_menu_ruj"]})", swatches("ruj", 15));
    std::string layers;
    for (const Placed& p : placed_) {
      if (!layers.empty()) layers += ",\n";
      double x = p.cell % 20 * 40, y = p.cell / 20 * 24;
      std::string key = R"({"frame": )" + std::to_string(p.first) + R"(, "symbol": ")" + p.symbol +
                        R"(", "name": ")" + p.name + R"(", "x": )" + std::to_string(x) +
                        R"(, "y": )" + std::to_string(y) + "}";
      std::string keys = p.first > 1 ? R"({"frame": 1}, )" + key : key;
      if (p.last < 21) keys += R"(, {"frame": )" + std::to_string(p.last + 1) + "}";
      std::string named = p.layer.empty() ? "" : R"("name": ")" + p.layer + R"(", )";
      layers += "{" + named + R"("keyframes": [)" + keys + "]}";
    }
    s["Level_1"] = clip(21, stop, layers);
    std::string out = R"({"frameRate": 30, "symbols": {)";
    bool first = true;
    for (const auto& [name, body] : s) {
      out += (first ? "\n" : ",\n") + std::string("\"") + name + "\": " + body;
      first = false;
    }
    return out + "}}";
  }

  std::vector<Placed> placed_;
  int nextShared_ = 0;
  std::map<int, int> nextOwn_;
};

// The whole game, headless, with the level above: the title screen's play control leads
// into it. Stage-level helpers touch elements by name as a finger would.
class LevelTest : public testing::Test {
 protected:
  LevelTest() : h(art.files(), Harness::assetDir() / "art") {
    app::registerGame(h.rt().classes(), services);
    root = h.addAs<shell::Main>(shell::kRootClass);
  }
  ~LevelTest() override {
    rt::DisplayObject& stage = h.rt().stage();
    while (stage.numChildren() > 0) stage.removeChildAt(stage.numChildren() - 1).reset();
  }

  // Start-up to the title screen, then into the level at stage 1.
  void enterLevel() {
    ASSERT_TRUE(h.loadErrors().empty()) << h.loadErrors().front();
    h.tick(302);
    root->loadScreen(shell::Config::LEVEL_1);
    ASSERT_NE(level(), nullptr);
  }
  rt::Clip* level() { return dynamic_cast<rt::Clip*>(root->screen()); }
  int stage() { return level() ? level()->currentFrame() : 0; }
  rt::DisplayObject* el(const std::string& name) {
    return level() ? level()->childByName(name) : nullptr;
  }
  rt::Clip* clip(const std::string& name) { return dynamic_cast<rt::Clip*>(el(name)); }
  int frameOf(const std::string& name) { return clip(name) ? clip(name)->currentFrame() : -1; }
  // A finger's tap where the element is seen (or stood, when it is hidden): it arrives,
  // presses, lifts and leaves.
  void tap(const std::string& name) {
    rt::Point p = art.centre(name, stage());
    if (rt::DisplayObject* o = el(name); o && !o->stageBounds().empty()) {
      rt::Rect b = o->stageBounds();
      p = {b.x + b.w / 2, b.y + b.h / 2};
    }
    h.down(p.x, p.y);
    h.up(p.x, p.y);
    h.rt().pointer().leave();
  }
  // Presses on the element where it is seen, slides to `to` in a few steps and lets go: a
  // finger arrives with its press and leaves after, a mouse is there already and stays.
  void slide(const std::string& name, rt::Point to, bool finger) {
    rt::Rect b = el(name)->stageBounds();
    rt::Point from{b.x + b.w / 2, b.y + b.h / 2};
    if (!finger) h.move(from.x, from.y);
    h.down(from.x, from.y);
    for (double t : {0.25, 0.5, 0.75, 1.0})
      h.move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    h.up(to.x, to.y);
    if (finger) h.rt().pointer().leave();
  }
  void moveTo(const std::string& name) {
    rt::Point p = art.centre(name, stage());
    h.move(p.x, p.y);
  }
  // Ticks until the level shows `stage`, at most `limit` ticks.
  bool runTo(int wanted, int limit = 400) {
    for (int i = 0; i < limit && stage() != wanted; ++i) h.tick();
    return stage() == wanted;
  }
  std::vector<std::string> logLines(const std::string& prefix = "") const {
    return h.journal.only("log " + prefix);
  }

  LevelArt art;
  Harness h;
  FakeAdService ads{h.journal};
  SilentFetcher fetcher{h.journal};
  NoDecoder decoder;
  shell::GameServices services{ads, {fetcher, decoder}};
  shell::Main* root = nullptr;
};

}  // namespace testing_support
