#pragma once

struct Form1Controls;

// Each fills one page of the page control with its controls, in tab order.
void buildNfcePage(Form1Controls& form);   // page 0 " Parâmetros NFCe"
void buildSatPage(Form1Controls& form);    // page 1 "Parametros SAT"
void buildPdvPage(Form1Controls& form);    // page 2 "PDV"
void buildMesasPage(Form1Controls& form);  // page 3 "Comandas / Mesas"
void buildPostoPage(Form1Controls& form);  // page 4 "Posto"
void buildConfigPage(Form1Controls& form); // page 5 "Configurações"
