/*
 * Vendrasol: the server-side tables of the list pages.
 *
 * VsTabelaServidor(id, opcoes) starts the table plug-in on the table with that id in
 * server-side mode: every page of rows, change of the search text and click on a column
 * header is one POST to the page's named callback ("Tabela", or opcoes.callback), whose
 * JSON reply the plug-in draws. The Portuguese texts, number separators and page lengths
 * are the plug-in's defaults set by vendrasol.js; the other opcoes go to the plug-in as given.
 *
 * A request the server cannot answer comes back empty: the table keeps what it shows
 * and the console says why, with no dialog for the user.
 */
(function (window) {
  'use strict';

  window.VsTabelaServidor = function (id, opcoes) {
    var $ = window.jQuery;
    var ajustes = $.extend(true, {}, opcoes || {});
    var callback = ajustes.callback || 'Tabela';
    delete ajustes.callback;

    $.fn.dataTable.ext.errMode = 'none';
    var tabela = $('#' + id);
    tabela.on('error.dt', function (evento, configuracao, tecnica, mensagem) {
      if (window.console) {
        window.console.warn(mensagem);
      }
    });
    return tabela.DataTable($.extend(true, {
      serverSide: true,
      searchDelay: 400,
      // Relative to the page's address, which is the session's.
      ajax: { url: 'callback/' + encodeURIComponent(callback), type: 'POST' }
    }, ajustes));
  };
})(window);
