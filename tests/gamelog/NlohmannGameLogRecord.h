#pragma once
// A second reader of the JSON game log's records, through the nlohmann-json library: the whole
// record parsed into a document, then the members taken from it. The tests hold the project's
// own reader to it record by record; the benchmarks measure the two side by side.
#include <nlohmann/json.hpp>
#include <string_view>

#include "gamelog/GameLogReader.h"

namespace nlohmannlog {

// One line of the JSON form into `line`, as readGameLogJsonLine does it: false when the line
// is not valid JSON or lacks a member the record's kind needs.
inline bool readRecord(std::string_view text, GameLogLine& line) {
  while (!text.empty() && (text.back() == ',' || text.back() == ' ' || text.back() == '\r'))
    text.remove_suffix(1);
  if (text == "[" || text == "]") {
    line.kind = text == "[" ? GameLogLineKind::ArrayOpen : GameLogLineKind::ArrayClose;
    return true;
  }
  const nlohmann::json record = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (record.is_discarded() || !record.is_object() || !record.contains("type")) return false;
  try {
    const std::string type = record["type"].get<std::string>();
    if (type == "show") {
      line.kind = GameLogLineKind::Show;
      line.iCycle = line.show.iCycle = record.at("time").get<int>();
      const nlohmann::json& ball = record.at("ball");
      line.show.ballPos = VecPosition(ball.at("x").get<double>(), ball.at("y").get<double>());
      line.show.ballVel = VecPosition(ball.at("vx").get<double>(), ball.at("vy").get<double>());
      line.show.iPlayers = 0;
      for (const nlohmann::json& p : record.value("players", nlohmann::json::array())) {
        if (line.show.iPlayers == GameLogShow::kMaxPlayers) return false;
        GameLogPlayer& player = line.show.players[line.show.iPlayers++];
        player.side = p.at("side").get<std::string>()[0];
        player.iUnum = p.at("unum").get<int>();
        player.iState = p.at("state").get<int>();
        player.pos = VecPosition(p.at("x").get<double>(), p.at("y").get<double>());
        player.vel = VecPosition(p.at("vx").get<double>(), p.at("vy").get<double>());
        player.dBody = p.at("body").get<double>();
        player.dNeck = p.at("neck").get<double>();
      }
    } else if (type == "playmode") {
      line.kind = GameLogLineKind::PlayMode;
      line.iCycle = record.at("time").get<int>();
      line.strPlayMode = record.at("mode").get<std::string>();
    } else if (type == "team") {
      line.kind = GameLogLineKind::Team;
      line.iCycle = record.at("time").get<int>();
      line.strTeamLeft.clear();
      line.strTeamRight.clear();
      line.iScoreLeft = line.iScoreRight = 0;  // a side the record leaves out
      for (const nlohmann::json& team : record.at("teams")) {
        const bool bLeft = team.at("side").get<std::string>() == "l";
        const nlohmann::json& name = team.value("name", nlohmann::json());
        (bLeft ? line.strTeamLeft : line.strTeamRight) =
            name.is_string() ? name.get<std::string>() : "";
        (bLeft ? line.iScoreLeft : line.iScoreRight) = team.at("score").get<int>();
      }
    } else if (type == "server_param") {
      line.kind = GameLogLineKind::ServerParam;
      line.params = GameLogParams();
      const nlohmann::json& params = record.at("params");
      auto flag = [&](const char* key, bool& b) {
        if (!params.contains(key)) return;
        b = params[key].is_boolean() ? params[key].get<bool>() : params[key].get<double>() != 0;
      };
      auto number = [&](const char* key, double& d) {
        if (params.contains(key)) d = params[key].get<double>();
      };
      number("player_size", line.params.dPlayerSize);
      number("ball_size", line.params.dBallSize);
      flag("fullstate_l", line.params.bFullStateLeft);
      flag("fullstate_r", line.params.bFullStateRight);
      number("half_time", line.params.dHalfTime);
      number("simulator_step", line.params.dSimulatorStep);
      number("nr_normal_halfs", line.params.dNormalHalves);
    } else if (type == "msg") {
      line.kind = GameLogLineKind::Message;
      line.iCycle = record.at("time").get<int>();
    } else {
      line.kind = type == "player_param"  ? GameLogLineKind::PlayerParam
                  : type == "player_type" ? GameLogLineKind::PlayerType
                                          : GameLogLineKind::Other;
    }
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
}

}  // namespace nlohmannlog
