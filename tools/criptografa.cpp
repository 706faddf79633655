// Reads a text on standard input (so that it never shows in a process list) and prints
// its scrambled form, the form in which config.ini keeps passwords, between double
// quotes: a scrambled text may begin or end with a blank, which the quotes keep.

#include "core/Criptografia.h"

#include <iostream>
#include <string>

int main()
{
    std::string texto;
    std::getline(std::cin, texto);
    if (!texto.empty() && texto.back() == '\r')
        texto.pop_back();
    std::cout << '"' << vs::Criptografa(texto) << "\"\n";
    return 0;
}
