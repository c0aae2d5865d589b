#pragma once

class TForm1;

// Each fills one page of the page control with its controls, in tab order.
void buildNfcePage(TForm1& form);   // page 0 " Parâmetros NFCe"
void buildSatPage(TForm1& form);    // page 1 "Parametros SAT"
void buildPdvPage(TForm1& form);    // page 2 "PDV"
void buildMesasPage(TForm1& form);  // page 3 "Comandas / Mesas"
void buildPostoPage(TForm1& form);  // page 4 "Posto"
void buildConfigPage(TForm1& form); // page 5 "Configurações"
