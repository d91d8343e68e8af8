// Byte-stream devices of the kernel: graphics terminals (codes below 10000,
// 4010/4014 graph-mode addressing with colour and area extensions) and pen
// plotters (HP-GL codes 74751 to 74754, codes 10000 and 10455), written to the
// output unit LUNOUT. No menu selects them.
#pragma once

#include <string_view>

// Byte stream
void WRTGSL();
void CINGSL(int* ICH, int N);
void PADGSL(int IT);
void RASSIZ(int I);
void TEKPT(int IXX, int IYY, char* CHR);  // CHR: 7 characters
void TRASTR(std::string_view STR, int* ISTRNG, int N);

// Terminal modes and commands
void NEWPAG();
void GSLBEL();
void VDUMOD(int YESNO);
void BLKMOD(int YESNO);
void ERAMOD(int YESNO);
void GRFMOD(int YESNO);
void WRTHRO(int YESNO);
void CHRSIZ(int ICSZ);
void LINTYP(int LINE);
void DASHED(int IDRAW, int IGAP);
void CHAIND(int IDRAW, int IGAP);
void WINDOV(int ISTROW, int ISTCOL, int LSTROW, int LSTCOL);
void ASCOUT(std::string_view IADE, int I);
void XWSCUR(int I);
void XWDRIV(int I);
void SETLINEATTR(int I, int J, int K, int L);

// Colour and area extensions
void COLGSL(int ICOM);
void WESGSL(int ICOM);
void INICOL();
void INAGRA();
void LOADIS(int IOVER0, int IOVER1, int IOVER2, int IOVER3, int IFLASH);
void GETDIS(int& IOVER0, int& IOVER1, int& IOVER2, int& IOVER3, int& IFLASH);
void LOAWRP(int IOVER0, int IOVER1, int IOVER2, int IOVER3);
void GETWRP(int& IOVER0, int& IOVER1, int& IOVER2, int& IOVER3);
void SELLAY(int ILAYER, int IPRIOR);
void LOACOL(int IRED, int IGREEN, int IBLUE, int IPALET);
void GETCOL(int& IENABL, int& IMODE, int& ISEL);
void DEFPAT(const int* IPAT);  // 16 rows
void SELPAT(int IPAT, int IGRID);
void SHAFIL(int IOUTLI, int ISEL);
void FIRARC(int IDIR, int ISQ, int IEQ, int ISTEP, int IXY, int IRAD);
void GRACUR(int IFLAG);
void MARKER(int IMARK);
void RUBAND(int IMODE, int IGRID);

// Plotters
void PLOTINI();
void PLOTEND();

// The byte-stream branches of the kernel's point output, pen selection and
// cursor report.
void TERMINAL_POINT();
void PLOTTER_POINT();
void PLOTTER_PEN(int IPEN);
void TERMINAL_CURSOR_REPORT(int& ICH, int& IRX, int& IRY);
