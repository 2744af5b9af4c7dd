/*
 * Builds a row of tab buttons over a box and shows the page whose name equals the selected tab's.
 * A click, an index or a name leads to setSelectedTab, which stores the index; showSelected then
 * brings the pages and button colours in line with it. That also runs before each update and draw,
 * so the pages follow changes made in between. resize sets the box and the tabs anew from the
 * stored size.
 */
#include "flixel/addons/ui/FlxUITabMenu.h"

#include <algorithm>

#include "flixel/addons/ui/FlxInputText.h"
#include "flixel/addons/ui/WidgetArt.h"
#include "runtime/ClassBuilder.h"

namespace flixel::addons::ui {

namespace {

// The tint of tabs that aren't selected; its alpha byte is masked off before it reaches setColor.
constexpr uint32_t kIdleTab = 0xFFA9AEBB;

// Goes down through nested groups, since a field may sit several levels deep in a page.
void dropFocus(group::FlxSpriteGroup& group) {
  group.forEachMember([](FlxSprite& member) {
    if (auto* field = dynamic_cast<FlxInputText*>(&member)) field->setHasFocus(false);
    if (auto* inner = dynamic_cast<group::FlxSpriteGroup*>(&member)) dropFocus(*inner);
  });
}

}  // namespace

FlxUITabMenu::FlxUITabMenu(const runtime::Dynamic& back, const runtime::Dynamic& tabs, bool stretchTabs)
    : stretch_(stretchTabs) {
  back_ = runtime::make<FlxSprite>();
  customBack_ = !back.isNull();
  if (customBack_) back_->loadGraphic(back);
  // The box is added before the tabs, so it is drawn beneath them.
  add(back_.get());
  // Anything but an array gives a null list here, and the menu then has no tabs.
  auto* list = tabs.as<runtime::ArrayBase>();
  for (int i = 0; list && i < list->length(); ++i) {
    runtime::Dynamic entry = list->at(i);
    if (!entry.isObject()) continue;
    runtime::Dynamic name = entry.get("name"), label = entry.get("label");
    Tab tab;
    tab.name = name.isNull() ? std::string() : name.toString();
    // The index counts the tabs kept, not the list's entries, because entries that aren't objects
    // are skipped. If the first of two is skipped, the second becomes tab 0, and its button must
    // select 0.
    const int index = static_cast<int>(tabs_.size());
    tab.button =
        runtime::make<flixel::ui::FlxButton>(0, 0, label.isNull() ? tab.name : label.toString(),
                                             runtime::Dynamic(runtime::makeFunction([this, index](runtime::Args) {
                                               setSelectedTab(index);
                                               return runtime::Dynamic();
                                             })));
    add(tab.button.get());
    tabs_.push_back(std::move(tab));
  }
  // Gives the box and buttons their first graphics at the default 200 by 200; the first tab is
  // selected afterwards.
  resize(width_, height_);
  if (!tabs_.empty()) setSelectedTab(0);
}

void FlxUITabMenu::layoutTabs() {
  if (tabs_.empty()) return;
  const int count = static_cast<int>(tabs_.size());
  // Whole-number division: 200 pixels for three tabs give 66, 66 and, with the remainder, 68.
  const int tabWidth = stretch_ ? std::max(8, static_cast<int>(width_) / count) : flixel::ui::FlxButton::DEFAULT_WIDTH;
  for (int i = 0; i < count; ++i) {
    auto& button = *tabs_[i].button;
    // The last stretched tab takes the pixels left over by the division.
    const int w = stretch_ && i == count - 1 ? static_cast<int>(width_) - tabWidth * (count - 1) : tabWidth;
    button.loadGraphic(runtime::Dynamic(WidgetArt::buttonStates(w, TAB_HEIGHT)), true, w, TAB_HEIGHT);
    button.label->setFieldWidth(w);
    button.x = x + i * tabWidth;
    button.y = y;
  }
}

void FlxUITabMenu::resize(double width, double height) {
  width_ = std::max(1.0, width);
  // At least 22, so that 2 pixels of box remain under the 20 of the tabs.
  height_ = std::max<double>(TAB_HEIGHT + 2, height);
  if (!customBack_)
    back_->loadGraphic(runtime::Dynamic(WidgetArt::box(static_cast<int>(width_), static_cast<int>(height_) - TAB_HEIGHT,
                                                       WidgetArt::PANEL, WidgetArt::PANEL_EDGE)));
  else {
    // A custom picture is scaled to the box rather than drawn anew, and its hitbox has to be
    // updated to the new size.
    back_->setGraphicSize(width_, height_ - TAB_HEIGHT);
    back_->updateHitbox();
  }
  back_->x = x;
  back_->y = y + TAB_HEIGHT;
  layoutTabs();
  showSelected();
}

void FlxUITabMenu::addGroup(FlxUI* page) {
  if (!page) return;
  // Holds the page while it is added and is then copied into pages_, which keeps the page alive
  // for the menu.
  runtime::Ref<FlxUI> keep(page);
  // The page's own coordinates start under the tabs.
  page->y += TAB_HEIGHT;
  add(page);
  pages_.push_back(keep);
  // Without this a page of an unselected tab would stay visible until the next update or draw.
  showSelected();
}

// With several pages of one name, the first added is returned; an unknown name gives null.
FlxUI* FlxUITabMenu::getTabGroup(const std::string& name) const {
  for (auto& page : pages_)
    if (page->name == name) return page.get();
  return nullptr;
}

void FlxUITabMenu::setSelectedTab(int index) {
  if (index < 0 || index >= tabCount()) return;
  selected_ = index;
  showSelected();
}

std::string FlxUITabMenu::getSelectedTabId() const {
  return selected_ >= 0 && selected_ < tabCount() ? tabs_[selected_].name : std::string();
}

void FlxUITabMenu::setSelectedTabId(const std::string& name) {
  for (int i = 0; i < tabCount(); ++i)
    if (tabs_[i].name == name) return setSelectedTab(i);
}

void FlxUITabMenu::showSelected() {
  sync();
  const std::string current = getSelectedTabId();
  for (auto& page : pages_) {
    // Names are compared afresh here, so a page renamed later moves to its new tab. A hidden menu
    // counts as showing no page, so its fields lose the focus too.
    const bool shown = page->name == current && visible;
    if (page->visible == shown && page->active == shown) continue;
    page->visible = shown;
    page->active = shown;
    // Passes the new flags on to the page's members at once.
    page->sync();
    // A field on a page put away keeps no focus (screens hold their keys while one has it).
    if (!shown) dropFocus(*page);
  }
  for (int i = 0; i < tabCount(); ++i)
    tabs_[i].button->setColor(static_cast<int>((i == selected_ ? WidgetArt::FACE : kIdleTab) & 0xFFFFFF));
}

void FlxUITabMenu::update(double elapsed) {
  // Has to come before the group's own update, so that pages put away are already inactive when it
  // runs.
  showSelected();
  FlxSpriteGroup::update(elapsed);
}

void FlxUITabMenu::draw() {
  showSelected();
  FlxSpriteGroup::draw();
}

}  // namespace flixel::addons::ui

VORTA_REGISTER(flixel::addons::ui::FlxUITabMenu, "flixel.addons.ui.FlxUITabMenu", flixel::group::FlxSpriteGroup) {
  using flixel::addons::ui::FlxUITabMenu;
  using runtime::arg;
  using runtime::Dynamic;
  b.ctor<const Dynamic&, const Dynamic&, bool>(arg("back_") = nullptr, arg("tabs_") = nullptr, arg("stretch") = false);
  flixel::addons::ui::IFlxUIWidget::bind(b);
  b.method("resize", &FlxUITabMenu::resize)
      .method("addGroup", &FlxUITabMenu::addGroup)
      .method("getTabGroup",
              [](FlxUITabMenu& m, const std::string& name) {
                // Wraps the plain pointer in a Ref, so that a script holds its own reference to
                // the page.
                return runtime::Ref<flixel::addons::ui::FlxUI>(m.getTabGroup(name));
              })
      .prop("selected_tab", &FlxUITabMenu::getSelectedTab, &FlxUITabMenu::setSelectedTab)
      .prop("selected_tab_id", &FlxUITabMenu::getSelectedTabId, &FlxUITabMenu::setSelectedTabId);
}
