// Conversions of the K-factor assistants. Where a dialog keeps a result in
// single precision the routine returns a float, so that what is stored is the
// rounded value. D in millimetres, areas in m2, flows in m3/h (nozzle:
// litres/min), pressures in bar.
#include "dialogs/k_factors.h"

#include <cmath>

#include "model/model.h"

namespace {

double fourth_power(double v) { return v * v * v * v; }

}  // namespace

double current_branch_diameter() {
  const int ib = BRANCHES.ID_CURRENT;
  if (ib < 1 || ib > MAX_BRANCHES) return 0.0;
  return BRANCHES.BRANCH_DIA(ib);
}

double kv_pipe_area(double d_mm) { return (d_mm / 1000.0) * (d_mm / 1000.0) * PI_KV / 4.0; }
double nozzle_pipe_area(double d_mm) { return (d_mm / 1000.0) * (d_mm / 1000.0) * PI_NOZZLE / 4.0; }

float kv_squared_of_kvel(double d_mm, double kvel) {
  return static_cast<float>(fourth_power(d_mm / 1000.0) * C_KV / (RHO20 * kvel));
}

double kvel_of_kv(double d_mm, double kv) { return fourth_power(d_mm / 1000.0) * C_KV / (kv * kv * RHO20); }

double kvel_of_kflow(double kflow, double area) { return area * area * kflow * G_KV * TWO_HOURS_SQUARED; }

float kflow_of_kvel(double kvel, double area) {
  return static_cast<float>(kvel / 2.0 / G_KV / (area * area) / HOURS_SQUARED);
}

double us_cv_of_kv(double kv) { return kv / KV_PER_US_CV; }
double kv_of_us_cv(double cv) { return cv * KV_PER_US_CV; }
double uk_cv_of_kv(double kv) { return kv / KV_PER_US_CV * UK_CV_PER_US_CV; }
double kv_of_uk_cv(double cv) { return cv * KV_PER_US_CV / UK_CV_PER_US_CV; }

double flow_of_factor(double factor, double p_bar) { return factor * std::sqrt(p_bar); }
double factor_of_flow(double q, double p_bar) { return q / std::sqrt(p_bar); }

double kn_of_kflow(double kflow) { return std::sqrt(KN_KFLOW / kflow); }

float kn_squared_of_kvel(double d_mm, double kvel) {
  const double a = nozzle_pipe_area(d_mm);
  return static_cast<float>(a * a * KN_KVEL / NOZZLE_WATER / kvel);
}

float nozzle_kvel(double d_mm, double kn) {
  const double a = nozzle_pipe_area(d_mm);
  return static_cast<float>(a * a * KN_KVEL / NOZZLE_WATER / (kn * kn));
}

float nozzle_kflow(double kn) { return static_cast<float>(KN_KFLOW / (kn * kn)); }

double nozzle_flow_at_2_bar(double kn) { return kn * ROOT2_SINGLE; }

double kflow_factor(double d_mm) {
  const double a = kv_pipe_area(d_mm);
  return a * a * G_KV * TWO_HOURS_SQUARED;
}

double second_coefficient_factor(double d_mm) { return kv_pipe_area(d_mm) * G_KV * QUARTER_HOURS_SQUARED; }

double general_kvel_of_kflow(double kflow, double area) { return area * area * kflow * GENERAL_KV_KFLOW; }

float general_kv_squared_of_kvel(double d_mm, double kvel) {
  return static_cast<float>(fourth_power(d_mm) * GENERAL_KV / kvel);
}

double general_kvel_of_kv(double d_mm, double kv) { return fourth_power(d_mm) * GENERAL_KV / (kv * kv); }

float general_kflow_of_kvel(double kvel, double area) {
  return static_cast<float>(kvel / 2.0 / G_SINGLE / (area * area) / HOURS_SQUARED);
}
