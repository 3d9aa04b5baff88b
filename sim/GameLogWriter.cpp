/*
 * Writes a text game log through a C file handle. The constructor writes the header: a format
 * word, the server and player parameter messages and one line per player type. Each writeStep then
 * writes a playmode line and a team line only on the first step or when the mode or score changed,
 * followed by a show line with the ball and every player. With a null file nothing is written, but
 * the state still updates.
 */
#include "GameLogWriter.h"

#include <cmath>

#include "Format.h"
#include "ParamMessages.h"

namespace fieldsim {

GameLogWriter::GameLogWriter(std::FILE* file, const SimConfig& cfg, const Engine& engine)
    : file_(file) {
  write("ULG6");
  write(paramMessage("server_param", serverParams(cfg)));
  write(paramMessage("player_param", playerParams(HeteroRanges{}, cfg.seed)));
  for (const PlayerType& t : engine.world().types) write(playerTypeMessage(t));
}

void GameLogWriter::write(const std::string& line) {
  // A null file makes every write a no-op.
  if (file_ == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
}

void GameLogWriter::writeStep(const Engine& engine) {
  const std::string t = std::to_string(engine.time());
  // first_ forces both lines on the first step, so a reader knows mode and score from the start.
  if (first_ || engine.mode() != mode_) {
    mode_ = engine.mode();
    write("(playmode " + t + " " + std::string(playModeWord(mode_)) + ")");
  }
  const int left = engine.score(Side::Left), right = engine.score(Side::Right);
  if (first_ || left != scoreLeft_ || right != scoreRight_) {
    scoreLeft_ = left;
    scoreRight_ = right;
    write("(team " + t + " " + engine.world().teamName(Side::Left) + " " +
          engine.world().teamName(Side::Right) + " " + std::to_string(left) + " " +
          std::to_string(right) + ")");
  }
  first_ = false;
  write(showLine(engine));
}

std::string GameLogWriter::showLine(const Engine& engine) {
  const World& world = engine.world();
  std::string s;
  s.reserve(4096);
  s += "(show ";
  appendInt(s, engine.time());
  auto place = [&s](Vec pos, Vec vel) {
    for (double v : {pos.x, pos.y, vel.x, vel.y}) {
      s += ' ';
      appendFixed(s, v);
    }
  };
  s += " ((b)";
  place(world.ball.pos, world.ball.vel);
  s += ')';
  for (const Player& p : world.players) {
    s += p.side == Side::Left ? " ((l " : " ((r ";
    appendInt(s, p.unum);
    s += ") ";
    appendInt(s, p.type);
    // The state: on the field, a goalie marked as the server marks it, a kick this step.
    s += p.unum == 1 ? " 0x9" : (p.kicked ? " 0x3" : " 0x1");
    place(p.pos, p.vel);
    s += ' ';
    appendInt(s, std::lround(normalizeDeg(p.body)));
    s += ' ';
    appendInt(s, std::lround(normalizeDeg(p.neck)));
    // The remaining per-player fields are written as constants.
    s += " (v h 90) (fp 0 0) (s 8000 1 1 130600) (c 0 0 0 0 0 0 0 0 0 0 0 0))";
  }
  s += ')';
  return s;
}

}  // namespace fieldsim
