#pragma once

#include <vector>

#include "geometry/Geometry.h"
#include "lab/directpass/DadosJogadorPasseDireto.h"
#include "soccer/SoccerTypes.h"

class WorldModel;

// The geometry of a direct pass from the kicker's spot (inicio) to the target (fim): where
// the ball starts, where the opponents stand, what the interception model expects, and how
// far bystanders are pushed out of the pass area. Pure computation over the world model's
// ball-travel prediction and a player's parameters; it moves nothing.
class PasseDiretoGeometria {
 public:
  PasseDiretoGeometria(VecPosition inicio, VecPosition fim) : mInicio(inicio), mFim(fim) {}

  VecPosition getInicio() const { return mInicio; }
  VecPosition getFim() const { return mFim; }
  // u: the direction of the pass; L: its length.
  AngDeg getDirecao() const;
  double getComprimento() const;
  // The point of the pass at `fracao` of its length from the kicker's spot.
  VecPosition getPontoDoPasse(double fracao) const;

  // Half a metre in front of the kicker's spot, along the pass.
  VecPosition getBolaInicio() const;

  // One point per entry of `dados`, from the three radii an opponent covers while a ball of
  // speed 3 travels from the ball's start to the target, to the three-quarter point and to
  // the quarter point (0.7 m per cycle plus 0.985).
  std::vector<VecPosition> calcularPosicoesAdversarios(
      const WorldModel& wm, const std::vector<DadosJogadorPasseDireto>& dados) const;
  // One point per entry: a base point along the pass (the target, three quarters, a quarter)
  // moved off the line by its radius (45 degrees forward for the far class, square to the
  // pass otherwise), by the whole of it, half of it, or not at all; to the right (+90) unless
  // the entry says left.
  std::vector<VecPosition> calcularPontosAdversarios(
      const std::vector<DadosJogadorPasseDireto>& dados, double rLonge, double rMedio,
      double rProximo) const;

  // The interception model: the chance that a pass of speed 2.7 gets past opponents standing
  // at `adversarios`. Every cycle i of the ball's travel, an opponent within i + 1.085 m of the
  // ball (it may have run there) cuts the chance by 0.7 m over its distance (to 0 within 0.7).
  double calcularProbabilidadeSucesso(const WorldModel& wm,
                                      const std::vector<VecPosition>& adversarios) const;

  // The radius of the area kept clear around the target: how far the kicker's inaccuracy
  // (its kick_rand) and a ball of speed 2.5 may carry the pass, with two metres to spare.
  double calcularRaioLimpeza(const WorldModel& wm, ObjectT cobrador) const;
  // Where a bystander at `jogador` is sent: away from the pass line, square to it, the
  // further the nearer to the target (5 m plus up to raioLimpeza). A player exactly on the
  // line goes to the +90 side.
  VecPosition calcularPontoAfastado(VecPosition jogador, double raioLimpeza) const;

 private:
  VecPosition mInicio;
  VecPosition mFim;
};
