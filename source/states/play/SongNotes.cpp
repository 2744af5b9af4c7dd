#include "states/play/SongNotes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "backend/BaseStage.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "states/play/EventValues.h"

#include "objects/NoteBatch.h"
#include "states/play/ChartNotes.h"
#include "states/play/PendingNotes.h"
#include "states/play/PlayEvents.h"
#include "states/play/PlayKit.h"
#include "states/PlayState.h"
#include "states/editors/ChartingState.h"
#include "vortalua/BopkinLua.h"

namespace states {

using backend::Conductor;
using backend::Records;
using objects::Character;
using objects::Note;
using objects::StrumNote;
using runtime::Dynamic;
using runtime::Ref;

namespace {

// What the notes are made from as the song reaches them, with the settings of the load.
// A long chart's notes are kept as small records, their types once each in a table.
struct ChartMaking {
  struct Record {
    double strumTime, sustainLength;
    std::uint32_t type;
    std::uint8_t lane;
    bool mustPress, gfNote;
  };
  struct Type {
    Dynamic type, namedType;
  };
  std::vector<Record> chart;
  std::vector<Type> types;
  std::size_t slots = 0;
  // Where the making stands in chart order: the next slot, its note and its piece (-1: the head).
  std::size_t next = 0, note = 0;
  int piece = -1;
  double stepCrochet = 0;
  bool pixel = false, down = false, middle = false;
  double half = 0;
  Ref<Note> last, head;
  std::size_t pruneAt = 1024;

  // The chart entry's note again, as it was read.
  ChartNote entry(std::size_t i) const {
    const Record& r = chart[i];
    ChartNote n;
    n.strumTime = r.strumTime;
    n.lane = r.lane;
    n.mustPress = r.mustPress;
    n.sustainLength = r.sustainLength;
    n.gfNote = r.gfNote;
    n.type = types[r.type].type;
    n.namedType = types[r.type].namedType;
    return n;
  }
  void keep(const ChartNote& n) {
    // Most charts type few notes: a type like the one before, or one of a short table, is shared.
    auto same = [&n](const Type& t) { return sameValue(t.type, n.type) && sameValue(t.namedType, n.namedType); };
    const std::size_t previous = chart.empty() ? 0 : chart.back().type;
    std::size_t at = types.size();
    if (!types.empty() && same(types[previous]))
      at = previous;
    else if (types.size() <= 64)
      at = std::size_t(std::find_if(types.begin(), types.end(), same) - types.begin());
    if (at == types.size()) types.push_back({n.type, n.namedType});
    chart.push_back({n.strumTime, n.sustainLength, static_cast<std::uint32_t>(at), static_cast<std::uint8_t>(n.lane),
                     n.mustPress, n.gfNote});
  }
  // Only values surely alike are shared: none, the same text, the same whole number.
  static bool sameValue(const Dynamic& a, const Dynamic& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.isString() && b.isString()) return a.toString() == b.toString();
    return a.isInt() && b.isInt() && a.toInt() == b.toInt();
  }
};

// The notes are made from the chart ahead of their spawning, a few each frame (a hold is
// made whole, since each piece reshapes the one before it), so that no frame makes
// thousands. The made notes are kept this far ahead of the spawning: a dense part of the
// chart is made over the frames before it is reached. A song's first notes are made at
// load in one run: lying together in memory, they are faster for the per-frame walks over
// the shown notes, and a song of fewer is made whole.
constexpr double kMakeAheadMs = 2000;
constexpr std::size_t kFirstRun = 4096;

// How far ahead of the song the notes spawn, for the notes at the song's own speed.
double spawnWindow(const PlayState& p) {
  double window = p.spawnTime * p.playbackRate;
  if (p.songSpeed < 1) window /= p.songSpeed;
  return window;
}

// The note type a chart entry leaves on its note (the type setter keeps the last name given).
std::string madeType(const ChartNote& n) {
  const std::string written = n.type.isNull() ? std::string() : n.type.toString();
  if (n.type.isString()) return written;
  if (n.namedType.isNull()) return std::string();
  const std::string named = n.namedType.toString();
  return named != written || written.size() > 1 ? named : written;
}

void place(const ChartMaking& m, Note* n, int lane) {
  if (n->mustPress)
    n->x += m.half;
  else if (m.middle) {
    n->x += 310;
    if (lane > 1) n->x += m.half + 25;
  }
}

Ref<Note> makeHead(ChartMaking& m, const ChartNote& n) {
  auto head = runtime::make<Note>(n.strumTime, n.lane, m.last.get(), false);
  head->mustPress = n.mustPress;
  head->sustainLength = n.sustainLength;
  head->gfNote = n.gfNote;
  const std::string written = n.type.isNull() ? std::string() : n.type.toString();
  head->set_noteType(written);
  if (!n.type.isString()) {
    const std::string named = n.namedType.isNull() ? std::string() : n.namedType.toString();
    // A name too short to have settings of its own, set again, would only repeat the
    // colours and splash the first setting just gave.
    if (named != written || written.size() > 1) head->set_noteType(named);
    if (n.namedType.isNull()) head->noteType_ = Dynamic();
  }
  head->scrollFactor->set(0, 0);
  place(m, head.get(), n.lane);
  return head;
}

Ref<Note> makePiece(const PlayState& p, ChartMaking& m, const ChartNote& n, int k) {
  Note* prev = m.last.get();
  Note* head = m.head.get();
  auto piece = runtime::make<Note>(n.strumTime + m.stepCrochet * k, n.lane, prev, true);
  piece->mustPress = n.mustPress;
  piece->gfNote = head->gfNote;
  piece->set_noteType(head->getNoteType());
  piece->scrollFactor->set(0, 0);
  head->getTail()->items.push_back(piece);
  piece->parent = head;
  piece->correctionOffset = head->getHeight() / 2;
  if (!m.pixel) {
    if (prev->isSustainNote) {
      if (prev->frameHeight > 0) prev->scale->y *= Note::SUSTAIN_SIZE / double(prev->frameHeight);
      prev->scale->y /= p.playbackRate;
      prev->updateHitbox();
    }
    if (m.down) piece->correctionOffset = 0;
  } else if (prev->isSustainNote) {
    prev->scale->y /= p.playbackRate;
    prev->updateHitbox();
  }
  place(m, piece.get(), n.lane);
  return piece;
}

std::size_t makeNotes(PlayState& p, ChartMaking& m, std::size_t from, std::size_t atLeast, std::vector<Ref<Note>>& made) {
  // The making goes on in chart order from where it stopped; a hold is made whole.
  from = m.next;
  const std::size_t to = std::min(m.slots, std::max(atLeast, from + (from == 0 ? kFirstRun : 1)));
  objects::NoteBatch batch;
  // The notes read their step length from the conductor as they are made: they get the
  // one of the load, whatever tempo the song has reached.
  const double step = Conductor::stepCrochet;
  Conductor::stepCrochet = m.stepCrochet;
  try {
    while (m.next < m.slots && (m.next < to || m.piece >= 0)) {
      const ChartNote n = m.entry(m.note);
      Ref<Note> note = m.piece < 0 ? makeHead(m, n) : makePiece(p, m, n, m.piece);
      if (m.piece < 0) m.head = note;
      m.last = note;
      p.chartNotes.push_back(note);
      made[m.next++] = std::move(note);
      if (++m.piece >= ChartNotes::holdPieces(n.sustainLength, m.stepCrochet)) {
        ++m.note;
        m.piece = -1;
      }
    }
  } catch (...) {
    Conductor::stepCrochet = step;
    throw;
  }
  Conductor::stepCrochet = step;
  // The notes that went are let go of: the list keeps the ones still to be unlinked.
  if (p.chartNotes.size() >= m.pruneAt) {
    std::erase_if(p.chartNotes, [](const Ref<Note>& n) { return n->isDestroyed(); });
    m.pruneAt = std::max<std::size_t>(1024, p.chartNotes.size() * 2);
  }
  if (m.next >= m.slots) m.last = m.head = Ref<Note>();
  return m.next;
}

}  // namespace

void SongNotes::generateSong(PlayState& p, const std::string&) {
  p.songSpeed = PlayKit::songField("speed").toFloat();
  p.songSpeedType = PlayKit::gameplay("scrolltype", Dynamic("multiplicative")).toString();
  const double scroll = PlayKit::gameplay("scrollspeed", Dynamic(1.0)).toFloat();
  if (p.songSpeedType == "multiplicative")
    p.set_songSpeed(PlayKit::songField("speed").toFloat() * scroll);
  else if (p.songSpeedType == "constant")
    p.set_songSpeed(scroll);
  else
    p.set_songSpeed(p.songSpeed);
  Conductor::set_bpm(PlayKit::songField("bpm").toFloat());
  p.curSong = PlayKit::songField("song").toString();

  p.vocals = runtime::make<flixel::sound::FlxSound>();
  if (PlayKit::songField("needsVoices").truthy()) {
    Dynamic voices = backend::Paths::voices(p.songName);
    if (!voices.isNull()) p.vocals->loadEmbedded(voices);
  }
  p.vocals->setPitch(p.playbackRate);
  flixel::FlxG::sound->list->add(p.vocals.get());
  p.inst = runtime::make<flixel::sound::FlxSound>();
  Dynamic instSound = backend::Paths::inst(p.songName);
  if (!instSound.isNull()) p.inst->loadEmbedded(instSound);
  p.silentInstrumental = p.inst->getLength() <= 0;
  p.instCutShort = !p.silentInstrumental && p.inst->getSound() && p.inst->getSound()->cutShort();
  if (p.silentInstrumental)
    runtime::trace("the instrumental of \"" + p.songName +
                   "\" could not be loaded; the song plays silent on the frame clock");
  flixel::FlxG::sound->list->add(p.inst.get());

  p.notes = runtime::make<PlayState::NoteGroup>();
  p.add(p.notes.get());

  const std::string eventsFile = "data/" + p.songName + "/events.json";
  if (backend::Paths::fileExists(eventsFile, "TEXT")) {
    Dynamic eventsChart;
    // The events come from a mod's file: a broken one is told and played without.
    try {
      eventsChart = backend::Song::loadFromJson("events", p.songName);
    } catch (const std::exception& e) {
      runtime::trace("The events of \"" + p.songName + "\" could not be read (" + e.what() +
                     "); the song plays without them");
    }
    if (auto* entries = Records::get(eventsChart, "events").as<runtime::ArrayBase>())
      for (int i = 0; i < entries->length(); ++i) {
        auto* sub = Records::get(entries->at(i), "1").as<runtime::ArrayBase>();
        auto* entry = entries->at(i).as<runtime::ArrayBase>();
        sub = entry && entry->length() > 1 ? entry->at(1).as<runtime::ArrayBase>() : sub;
        for (int j = 0; sub && j < sub->length(); ++j) p.makeEvent(entries->at(i), j);
      }
  }

  runtime::ArrayBase* chartTypes = editors::ChartingState::noteTypeList.get();
  static const char* const kDefaultTypes[] = {"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"};
  auto typeAt = [&](int i) -> Dynamic {
    if (chartTypes) return i >= 0 && i < chartTypes->length() ? chartTypes->at(i) : Dynamic();
    return i >= 0 && i < 6 ? Dynamic(kDefaultTypes[i]) : Dynamic();
  };

  auto making = std::make_shared<ChartMaking>();
  making->stepCrochet = Conductor::stepCrochet;
  making->pixel = PlayState::get_isPixelStage();
  making->down = PlayKit::flagSetting("downScroll");
  making->middle = PlayKit::flagSetting("middleScroll");
  making->half = flixel::FlxG::width / 2.0;
  const double songLength = p.silentInstrumental || p.instCutShort ? 0 : p.inst->getLength();
  // The times the notes will have, known before any is made: sorted by time on a flat
  // list of times, ties keep chart order.
  const double offset = objects::NoteBatch::setting("noteOffset").toInt();
  std::vector<PendingNotes::Waiting> order;
  const std::size_t entries = ChartNotes::entryCount(PlayState::SONG);
  making->chart.reserve(entries);
  order.reserve(entries);
  std::string lastType;
  bool typed = false;
  ChartNotes::each(PlayState::SONG, typeAt, songLength, runtime::trace, [&](const ChartNote& n) {
    making->keep(n);
    order.push_back({n.strumTime + offset, static_cast<std::uint32_t>(making->slots++)});
    const int pieces = ChartNotes::holdPieces(n.sustainLength, making->stepCrochet);
    for (int k = 0; k < pieces; ++k)
      order.push_back({n.strumTime + making->stepCrochet * k + offset, static_cast<std::uint32_t>(making->slots++)});
    const std::string type = madeType(n);
    if (p.noteTypes && (!typed || type != lastType) &&
        std::find(p.noteTypes->items.begin(), p.noteTypes->items.end(), type) == p.noteTypes->items.end())
      p.noteTypes->items.push_back(type);
    lastType = type;
    typed = true;
  });
  making->chart.shrink_to_fit();
  if (auto* entries = PlayKit::songField("events").as<runtime::ArrayBase>())
    for (int i = 0; i < entries->length(); ++i) {
      auto* entry = entries->at(i).as<runtime::ArrayBase>();
      auto* sub = entry && entry->length() > 1 ? entry->at(1).as<runtime::ArrayBase>() : nullptr;
      for (int j = 0; sub && j < sub->length(); ++j) p.makeEvent(entries->at(i), j);
    }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  for (const auto& w : order) p.chartLastTime = std::max(p.chartLastTime, w.time);
  const std::size_t slots = making->slots;
  PlayState* play = &p;
  p.unspawnNotes->wait(std::move(order), slots,
                       [play, making](std::size_t from, std::size_t atLeast, std::vector<Ref<Note>>& made) {
                         // A queue a script kept past its song makes no more notes of it.
                         if (PlayState::instance != play) return from;
                         return makeNotes(*play, *making, from, atLeast, made);
                       });
  // The first notes are made at load: those the song's first frames spawn.
  const double firstHorizon = std::max(Conductor::songPosition, 0.0) + spawnWindow(p) + kMakeAheadMs;
  while (p.unspawnNotes->makeAhead(firstHorizon, kFirstRun)) {
  }
  p.unspawnNotes->bring(1);
  p.generatedMusic = true;
}

void SongNotes::makeEvent(PlayState& p, const Dynamic& entryValue, int index) {
  auto* entry = entryValue.as<runtime::ArrayBase>();
  auto* sub = entry && entry->length() > 1 ? entry->at(1).as<runtime::ArrayBase>() : nullptr;
  auto* triple = sub ? sub->at(index).as<runtime::ArrayBase>() : nullptr;
  if (!triple) {
    runtime::trace("a chart event without a name and values at index " + std::to_string(index) + "; skipped");
    return;
  }
  auto e = runtime::make<EventNote>(entry->at(0).toFloat() + PlayKit::numberSetting("noteOffset"),
                                    triple->at(0).toString(), triple->at(1), triple->at(2));
  p.eventNotes->items.push_back(e);
  p.chartLastTime = std::max(p.chartLastTime, e->strumTime);
  p.eventPushed(e.get());
  p.callOnScripts("onEventPushed", PlayKit::list({Dynamic(e->event), Dynamic(EventNote::text(e->value1)),
                                                  Dynamic(EventNote::text(e->value2)), Dynamic(e->strumTime)}));
}

void SongNotes::eventPushed(PlayState& p, EventNote* e) {
  p.eventPushedUnique(e);
  if (!p.eventsPushed) return;
  if (std::find(p.eventsPushed->items.begin(), p.eventsPushed->items.end(), e->event) != p.eventsPushed->items.end())
    return;
  PlayKit::eachBaseStage(p, [&](backend::BaseStage& stage) { stage.eventPushed(e); });
  p.eventsPushed->items.push_back(e->event);
}

void SongNotes::eventPushedUnique(PlayState& p, EventNote* e) {
  if (e->event == "Change Character") {
    // The same reading as when the event fires, so the preloaded character is the one
    // the event switches to.
    p.addCharacterToList(EventNote::text(e->value2), PlayEvents::characterKind(EventNote::text(e->value1)));
  } else if (e->event == "Play Sound") {
    p.precacheList->set(Dynamic(EventNote::text(e->value1)), Dynamic("sound"));
    backend::Paths::sound(EventNote::text(e->value1));
  }
  PlayKit::eachBaseStage(p, [&](backend::BaseStage& stage) { stage.eventPushedUnique(e); });
}

double SongNotes::eventEarlyTrigger(PlayState& p, EventNote* e) {
  Dynamic answer = p.callOnScripts("eventEarlyTrigger",
                                   PlayKit::list({Dynamic(e->event), e->value1, e->value2, Dynamic(e->strumTime)}),
                                   true, {}, PlayKit::list({Dynamic(0)}));
  if (!answer.isNull() && !(answer.isNumber() && answer.toFloat() == 0) &&
      answer != vortalua::BopkinLua::Function_Continue) {
    double ms = answer.isNumber() ? answer.toFloat() : std::atof(answer.toString().c_str());
    if (std::isfinite(ms)) return ms;
  }
  return e->event == "Kill Henchmen" ? 280 : 0;
}

void SongNotes::KillNotes(PlayState& p) {
  while (p.notes && p.notes->length() > 0) {
    Ref<Note> n(p.notes->member(0));
    if (!n) {
      p.notes->members->removeAt(0);
      continue;
    }
    removeNote(p, n.get());
  }
  p.unspawnNotes = runtime::make<PlayState::NoteQueue>();
  p.eventNotes = runtime::make<PlayState::EventQueue>();
  p.chartLastTime = 0;
}

void SongNotes::clearNotesBefore(PlayState& p, double time) {
  // The notes to go are made first, so they go as made notes do (their neighbours keep
  // their links to them).
  p.unspawnNotes->bringBefore(time + 350);
  for (int i = static_cast<int>(p.unspawnNotes->items.size()) - 1; i >= 0; --i) {
    Ref<Note> n = p.unspawnNotes->items[size_t(i)];
    if (!n) {
      p.unspawnNotes->items.erase(p.unspawnNotes->items.begin() + i);
    } else if (n->strumTime - 350 < time) {
      n->active = false;
      n->visible = false;
      n->ignoreNote = true;
      n->kill();
      p.unspawnNotes->items.erase(p.unspawnNotes->items.begin() + i);
      n->destroy();
    }
  }
  for (int i = p.notes->length() - 1; i >= 0; --i) {
    Ref<Note> n(p.notes->member(i));
    if (n && n->strumTime - 350 < time) {
      n->ignoreNote = true;
      removeNote(p, n.get());
    }
  }
}

void SongNotes::removeNote(PlayState& p, Note* note) {
  Ref<Note> keep(note);
  note->active = false;
  note->visible = false;
  note->kill();
  p.notes->remove(note, true);
  note->destroy();
}

double SongNotes::chartEndTime(const PlayState& p) { return p.chartLastTime + Conductor::crochet * 2; }

void SongNotes::spawnNotes(PlayState& p) {
  // Scripts may put empty entries into the queue, or a new queue in its place during a
  // hook: the queue is read afresh each time and empty entries are passed over.
  auto front = [&p]() -> Ref<Note> { return p.unspawnNotes->front(); };
  p.unspawnNotes->makeAhead(Conductor::songPosition + spawnWindow(p) + kMakeAheadMs, SongNotes::kMakePerFrame);
  Ref<Note> first = front();
  if (!first) return;
  double window = spawnWindow(p);
  if (first->getMultSpeed() < 1) window /= first->getMultSpeed();
  for (Ref<Note> n = first; n && n->strumTime - Conductor::songPosition < window; n = front()) {
    p.notes->insert(0, n.get());
    n->spawned = true;
    // Each hook's arguments are made only for scripts there are to call: a dense song
    // spawns a thousand notes a second.
    if (p.luaArray && !p.luaArray->items.empty())
      p.callOnLuas("onSpawnNote", PlayKit::list({Dynamic(p.notes->indexOf(n.get())), Dynamic(n->noteData),
                                                 n->noteType_, Dynamic(n->isSustainNote), Dynamic(n->strumTime)}));
    if (p.hscriptArray && !p.hscriptArray->items.empty()) p.callOnHScript("onSpawnNote", PlayKit::list({Dynamic(n)}));
    if (p.unspawnNotes->length() > 0) p.unspawnNotes->removeAt(0);
  }
}

void SongNotes::noteWalk(PlayState& p) {
  const double fakeCrochet = 60 / PlayKit::songField("bpm").toFloat() * 1000;
  p.notes->forEachAliveOf([&](Note* n) {
    if (n->isDestroyed()) return;
    Ref<Note> keep(n);
    PlayState::StrumGroup* group = n->mustPress ? p.playerStrums.get() : p.opponentStrums.get();
    StrumNote* strum = group->member(n->noteData);
    if (!strum) {
      // A lane with no receptor (a script moved it away): the note cannot be placed.
      return;
    }
    n->followStrumNote(strum, fakeCrochet, p.songSpeed / p.playbackRate);
    if (n->mustPress) {
      if (p.cpuControlled && !n->blockHit && n->canBeHit &&
          (n->isSustainNote || n->strumTime <= Conductor::songPosition))
        p.goodNoteHit(n);
    } else if (n->wasGoodHit && !n->hitByOpponent && !n->ignoreNote) {
      p.opponentNoteHit(n);
    }
    if (n->isDestroyed()) return;
    if (n->isSustainNote && strum->sustainReduce) n->clipToStrumNote(strum);
    if (Conductor::songPosition - n->strumTime > p.noteKillOffset) {
      if (n->mustPress && !p.cpuControlled && !n->ignoreNote && !p.endingSong && (n->tooLate || !n->wasGoodHit))
        p.noteMiss(n);
      removeNote(p, n);
    }
  });
}

void SongNotes::checkEventNote(PlayState& p) {
  while (!p.eventNotes->items.empty()) {
    Ref<EventNote> e = p.eventNotes->items.front();
    if (Conductor::songPosition < e->strumTime) return;
    p.eventNotes->items.pop_front();
    p.triggerEvent(e->event, EventNote::text(e->value1), EventNote::text(e->value2), e->strumTime);
  }
}

}  // namespace states
