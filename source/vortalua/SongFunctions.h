#pragma once
// Script functions that steer the song as a whole (load another chart, start, end,
// restart or leave it, read the clock, fire an event, start a dialogue or a video) and
// read or change the score, health and rating.
namespace vortalua {

class FunctionTable;

class SongFunctions {
 public:
  static void implement(FunctionTable& table);
};

}  // namespace vortalua
