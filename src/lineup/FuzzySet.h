#pragma once

#include <array>

// Building blocks of the fuzzy inference that rates a player type: trapezoidal labels,
// fuzzy numbers (crisp inputs and rule-base outputs) and the operator set that combines
// them. Everything is a plain value; nothing here allocates, so an evaluation cannot fail.
namespace fuzzy {

struct MembershipFunction;
struct FuzzyNumber;

using MembershipTest = double (*)(const MembershipFunction&, double);
using LabelMeasure = double (*)(const MembershipFunction&);
using BinaryOperator = double (*)(double, double);
using UnaryOperator = double (*)(double);
using Defuzzifier = double (*)(const FuzzyNumber&);

// One fuzzy label of a variable: a trapezoid (a, b, c, d) over the universe [min, max].
struct MembershipFunction {
  double min = 0.0;
  double max = 0.0;
  double step = 0.0;                    // sampling step over the universe
  std::array<double, 4> param{};        // corners a, b, c, d
  MembershipTest compute_eq = nullptr;  // equality test: the trapezoid membership
  MembershipTest compute_greq = nullptr;
  MembershipTest compute_smeq = nullptr;
  LabelMeasure center = nullptr;
  LabelMeasure basis = nullptr;
};

// The operators a fuzzy number is evaluated with.
struct FuzzyOperators {
  BinaryOperator fcand = nullptr;
  BinaryOperator fcor = nullptr;
  BinaryOperator also = nullptr;
  BinaryOperator imp = nullptr;
  UnaryOperator fcnot = nullptr;
  UnaryOperator very = nullptr;
  UnaryOperator moreorless = nullptr;
  UnaryOperator slightly = nullptr;
  Defuzzifier defuz = nullptr;
};

// Most rules a rule base of this system has, and most inputs a rule base takes.
constexpr int kMaxConclusions = 5;
constexpr int kMaxRuleInputs = 2;

// A crisp input value, or the output of a rule base: one activation degree and one
// conclusion label per rule.
struct FuzzyNumber {
  int crisp = 0;
  double crispvalue = 0.0;
  int length = 0;
  std::array<double, kMaxConclusions> degree{};
  std::array<MembershipFunction, kMaxConclusions> conc{};
  int inputlength = 0;
  std::array<double, kMaxRuleInputs> input{};
  FuzzyOperators op{};
};

double OP_operators_Heterogeneo_And(double a, double b);
double OP_operators_Heterogeneo_Or(double a, double b);
double OP_operators_Heterogeneo_Also(double a, double b);
double OP_operators_Heterogeneo_Imp(double a, double b);
double OP_operators_Heterogeneo_Not(double a);
double OP_operators_Heterogeneo_Very(double a);
double OP_operators_Heterogeneo_MoreOrLess(double a);
double OP_operators_Heterogeneo_Slightly(double a);
// Centre of gravity of an output, sampled over the universe of its first conclusion.
double OP_operators_Heterogeneo_Defuz(const FuzzyNumber& fn);

// Membership of x in the trapezoid of the label.
double MF_xfl_trapezoid_equal(const MembershipFunction& mf, double x);
// Membership of x in an output: the clipped maximum of its conclusion labels.
double compute(const FuzzyNumber& fn, double x);
// Degree to which a fuzzy number matches a label.
double _isEqual(const MembershipFunction& mf, const FuzzyNumber& fn);

FuzzyOperators createOP_operators_Heterogeneo();
// The operator set with every slot filled except the defuzzifier, as outputs carry it.
FuzzyOperators createOutputOperators();
MembershipFunction createMF_xfl_trapezoid(double min, double max, double step, double a, double b,
                                          double c, double d);
// An output with `length` empty rules and room for `inputlength` crisp inputs.
FuzzyNumber createFuzzyNumber(int length, int inputlength, const FuzzyOperators& op);
FuzzyNumber createCrispNumber(double value);

}  // namespace fuzzy
