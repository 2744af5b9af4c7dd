#pragma once
// What the gameplay objects read of the play state (through the view it installs, as it
// sits above this package) and of the settings.
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace objects {

class PlayStateLink {
 public:
  static constexpr double DEFAULT_PIXEL_ZOOM = 6;
  static constexpr double DEFAULT_STRUM_X = 42;
  static constexpr double DEFAULT_STRUM_X_MIDDLESCROLL = -278;

  // `states.PlayState.SONG`, the chart record (null without one).
  static runtime::Dynamic song();
  // A field of the chart record, null when there is no chart or no such field.
  static runtime::Dynamic songField(std::string_view name);
  static runtime::Dynamic instance();
  static bool isPixelStage();
  static double daPixelZoom();
  static double strumX();
  static double strumXMiddleScroll();
  // A field of `backend.ClientPrefs.data` (or `defaultData`), null when absent.
  static runtime::Dynamic setting(std::string_view name);
  static runtime::Dynamic defaultSetting(std::string_view name);
  // "" while a skin option has its default value, else "-" + the option's text trimmed,
  // lower-cased, spaces as "_" (the file-name form skins add to their keys).
  static std::string optionPostfix(std::string_view settingName);
  // The settings' colour list of a lane: `arrowRGBPixel` on pixel stages, else
  // `arrowRGB`; null when the settings hold none for the lane.
  static runtime::Dynamic laneColors(int lane);
};

}  // namespace objects
