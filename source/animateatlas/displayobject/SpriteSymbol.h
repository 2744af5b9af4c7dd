#pragma once
// One frame of one atlas symbol as a display container: a container per layer holding
// the instances the layer's keyframe places (each with its matrix and colour), down to
// atlas-sprite instances that show one rectangle of the sheet. A frame is composed
// whenever the current frame changes; children come from and go back to the library's
// pools.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "openfl/display/BitmapData.h"
#include "openfl/display/Sprite.h"
#include "openfl/geom/ColorTransform.h"
#include "openfl/geom/Matrix.h"
#include "openfl/geom/Point.h"
#include "openfl/geom/Rectangle.h"

namespace animateatlas::displayobject {

class SpriteAnimationLibrary;

class SpriteSymbol : public openfl::display::Sprite {
  VORTA_CLASS(SpriteSymbol)
  SpriteSymbol(const runtime::Dynamic& data, SpriteAnimationLibrary* library,
               const runtime::Ref<openfl::display::BitmapData>& texture);
  // A new instance with its layer containers (children join only once the instance is
  // held, since joining hands it to the display list's events).
  static runtime::Ref<SpriteSymbol> make(const runtime::Dynamic& data, SpriteAnimationLibrary* library,
                                         const runtime::Ref<openfl::display::BitmapData>& texture);

  static bool isValidType(const std::string& text);
  static bool isValidLoopMode(const std::string& text);

  int get_currentFrame() const { return _currentFrame; }
  int set_currentFrame(int value);
  runtime::Dynamic get_currentLabel() const;
  void set_type(const std::string& value);
  void set_loopMode(const std::string& value);

  void reset();
  void update();
  void updateLayer(int layerIndex);
  void nextFrame();
  void prevFrame();
  void moveMovieclip_MovieClips(int direction = 1);
  int getFrame(const std::string& label) const;
  std::vector<std::string> getFrameLabels() const;
  runtime::Dynamic getNextLabel(const runtime::Dynamic& label = {}) const;
  openfl::display::DisplayObjectContainer* getLayer(int index) const;
  runtime::Dynamic getLayerData(int index) const;
  runtime::Dynamic getFrameData(int layerIndex, int frame) const;
  int getNumFrames() const;
  void setTransformationMatrix(const runtime::Dynamic& matrix3D);
  void setBitmap(const runtime::Dynamic& sprite);
  void setColor(const runtime::Dynamic& color);
  void setLoop(const runtime::Dynamic& mode);
  void setType(const runtime::Dynamic& type);
  void createLayers();
  // Collects the timeline's labels again, sorted by frame.
  void _getFrameLabels() { collectLabels(); }

  // Every sheet picture shown, bottom first, with the matrix and colour transform that
  // place it in the space the walk starts from.
  using PictureVisitor =
      std::function<void(const openfl::display::BitmapData& picture, const openfl::geom::Matrix& toTarget,
                         const openfl::geom::ColorTransform& colour)>;
  void forEachPicture(const openfl::geom::Matrix& toTarget, const openfl::geom::ColorTransform& colour,
                      const PictureVisitor& visit) const;
  // The library is gone: the instance no longer takes or returns children.
  void detachLibrary() { _library = nullptr; }

  runtime::Dynamic _data;
  SpriteAnimationLibrary* _library = nullptr;
  std::string _symbolName;
  std::string _type = "graphic";
  std::string _loopMode = "loop";
  int _currentFrame = 0;
  int _composedFrame = -1;
  int _numFrames = 1;
  int _numLayers = 0;
  std::vector<std::pair<std::string, int>> _frameLabels;
  std::vector<openfl::display::DisplayObjectContainer*> _layers;
  runtime::Ref<openfl::display::BitmapData> _texture;
  bool smoothing = true;
  openfl::geom::Matrix transformMatrix;
  openfl::geom::ColorTransform colorTransform;
  // The sheet picture of an atlas-sprite instance and where it sits.
  runtime::Ref<openfl::display::BitmapData> _bitmap;
  bool _bitmapShown = false;
  openfl::geom::Matrix _bitmapMatrix;
  openfl::geom::Rectangle _tempRect;
  // Kept for mods that read them by name; the instance does not use them.
  runtime::Dynamic _colorTransform;
  runtime::Dynamic filterHelper;
  // Scratch matrix shared by every instance.
  static runtime::Ref<openfl::geom::Matrix> sMatrix;

 private:
  void collectLabels();
  void returnChild(openfl::display::DisplayObjectContainer& layer, int index);
  bool layersMade_ = false;
};

}  // namespace animateatlas::displayobject
