#include <iostream>

int main()
{
    std::cout << "vendrasol: the web layer is not built yet\n";
    return 0;
}
