#pragma once
// Page scripts that show a notification ($.notify of bootstrap-notify) at the top
// right of the page. Titulo, Mensagem and Icone are plain texts (escaped here for the
// script; the pages' script file has the plug-in show title and message as text);
// Tempo is the delay in milliseconds as digits: any other character in it is dropped,
// and a Tempo without digits gives the plug-in's usual 5000.

#include <string>
#include <string_view>

namespace vs {

std::string NotificaInfo(std::string_view Titulo, std::string_view Mensagem,
                         std::string_view Icone, std::string_view Tempo);
std::string NotificaErro(std::string_view Titulo, std::string_view Mensagem,
                         std::string_view Icone, std::string_view Tempo);
std::string NotificaSucesso(std::string_view Titulo, std::string_view Mensagem,
                            std::string_view Icone, std::string_view Tempo);

}  // namespace vs
