// Conversions of the K-factor assistants: an element's loss coefficient K per
// velocity head (Kvel, h = K v^2/2g) or per flow squared (Kflow, h = K Q^2, Q
// in m3/h, h in metres) from and to a valve's Kv (m3/h at 1 bar), a US or UK
// Cv (gallons/min at 1 psi) and a nozzle's Kn (litres/min at 1 bar). Pipe
// diameters D are the branch's, in millimetres. No windows here; the
// assistants' dialogs are built on these.
#pragma once

// Each constant as the dialogs store it.
constexpr double G_KV = 9.80665;
constexpr double PI_KV = 3.14159265359;           // pipe area of the Kv dialog and of the conversion
constexpr double PI_NOZZLE = 3.1415927410125732;  // pi rounded to single precision, of the Kn dialog
constexpr double RHO20 = 998.14807128;            // water at 20 C, kg/m3: the reference of Kv
constexpr double C_KV = 1598875912976.6868;       // 2e5 3600^2 pi^2/16: Kv^2 Kvel = D^4 C_KV / RHO20
constexpr double TWO_HOURS_SQUARED = 25920000.0;  // 2 x 3600^2: Kvel = A^2 g 2 3600^2 Kflow
constexpr double HOURS_SQUARED = 12960000.0;      // 3600^2
constexpr double QUARTER_HOURS_SQUARED = 3240000.0;  // 3600^2 / 4: the general element's second coefficient
constexpr double KV_PER_US_CV = 0.8568055;
constexpr double UK_CV_PER_US_CV = 0.83267248;
constexpr double KN_KVEL = 7.2e14;                // 60000^2 x 2e5: Kn and Kvel (litres/min, bar)
constexpr double KN_KFLOW = 2832.544921875;       // (1000/60)^2 1e5 / (1000 g), kept in single precision
constexpr double ROOT2_SINGLE = 1.4142135381698608;  // the nozzle flow at 2 bar: Kn x root 2
constexpr double NOZZLE_WATER = 1000.0;           // water density of the Kn dialog, kg/m3
// The general element's own Kv dialog (D in millimetres there).
constexpr double GENERAL_KV_KFLOW = 254188367.99999997;  // 2 x 9.80665 x 3600^2
constexpr double GENERAL_KV = 0.001567961647;             // Kv^2 Kvel = D^4 GENERAL_KV, D in mm
constexpr double G_SINGLE = 9.806650161743164;            // g rounded to single precision

// The diameter in mm of the current branch (ID_CURRENT); 0 without one.
double current_branch_diameter();

// Pipe area in m2 of a diameter in mm, with the Kv dialog's and the nozzle's pi.
double kv_pipe_area(double d_mm);
double nozzle_pipe_area(double d_mm);

// Kv dialog: the square of the Kv of a Kvel (single precision) and back.
float kv_squared_of_kvel(double d_mm, double kvel);
double kvel_of_kv(double d_mm, double kv);
// Kvel of a Kflow, and Kflow of a Kvel (single precision), on a pipe area in m2.
double kvel_of_kflow(double kflow, double area);
float kflow_of_kvel(double kvel, double area);

// US and UK Cv of a Kv and back.
double us_cv_of_kv(double kv);
double kv_of_us_cv(double cv);
double uk_cv_of_kv(double kv);
double kv_of_uk_cv(double cv);

// Flow (m3/h or litres/min) through a factor at a pressure drop (bar), and
// the factor of a flow and pressure drop.
double flow_of_factor(double factor, double p_bar);
double factor_of_flow(double q, double p_bar);

// Kn dialog: Kn of a Kflow; the square of the Kn of a Kvel (single precision);
// Kvel and Kflow of a Kn (single precision); the flow at 2 bar.
double kn_of_kflow(double kflow);
float kn_squared_of_kvel(double d_mm, double kvel);
float nozzle_kvel(double d_mm, double kn);
float nozzle_kflow(double kn);
double nozzle_flow_at_2_bar(double kn);

// "&Kvel<>Kflo": Kvel = Kflow x F2; the general element's second coefficient
// per velocity head = its value per flow x F1.
double kflow_factor(double d_mm);
double second_coefficient_factor(double d_mm);

// The general element's Kv dialog.
double general_kvel_of_kflow(double kflow, double area);
float general_kv_squared_of_kvel(double d_mm, double kvel);
double general_kvel_of_kv(double d_mm, double kv);
float general_kflow_of_kvel(double kvel, double area);

// The pictures of the assistants (formulas and flags), registered once.
void REGISTER_ASSISTANT_PICTURES();
