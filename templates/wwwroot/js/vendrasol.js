/*
 * Vendrasol: the script functions every page template offers.
 *
 * SetaCrud and AbreMenu talk to the server through the hidden pair IWACAO (an edit that
 * takes the action text) and IWBTNACAO (the button whose click sends it). Aguarde shows
 * and hides the wait overlay. VsCampoDocumento makes an edit take a CPF or a CNPJ as its
 * digits, VsCampoTelefone a telephone number. The rest sets the libraries' defaults,
 * drives the side menu and names the lists' cells for their narrow layout. Loaded after
 * jQuery, Bootstrap and the plug-ins, before the page's own scripts.
 */
(function (window, document) {
  'use strict';

  var $ = window.jQuery;

  /* ---------- action channel ---------- */

  function texto(valor) {
    return valor === undefined || valor === null ? '' : String(valor);
  }

  function enviaAcao(acao) {
    var campo = document.getElementById('IWACAO');
    var botao = document.getElementById('IWBTNACAO');
    if (!campo || !botao) {
      return;
    }
    campo.value = acao;
    botao.click();
  }

  // "CRUD|letter|key": the page's own handler acts on the letter and the key.
  window.SetaCrud = function (letra, chave) {
    enviaAcao('CRUD|' + texto(letra) + '|' + texto(chave));
  };

  // "Menu|page": opens a page the user may reach ("Sair" ends the session).
  window.AbreMenu = function (pagina) {
    fechaMenuLateral();
    enviaAcao('Menu|' + texto(pagina));
  };

  /* ---------- wait overlay ---------- */

  // The server hides the overlay with "Aguarde('false');" on most answers. Where it does
  // not, the overlay gives way once the answer has been applied (or to the notification,
  // dialog or modal the answer brings), and in any case it never stays longer than this.
  var AGUARDE_LIMITE_MS = 6000;
  var aguardeElemento = null;
  var aguardeTexto = null;
  var aguardeTimer = null;

  function criaAguarde() {
    if (aguardeElemento) {
      return aguardeElemento;
    }
    aguardeElemento = document.createElement('div');
    aguardeElemento.className = 'vs-aguarde';
    aguardeElemento.setAttribute('role', 'status');
    aguardeElemento.setAttribute('aria-live', 'polite');
    var caixa = document.createElement('div');
    caixa.className = 'vs-aguarde-caixa';
    var giro = document.createElement('div');
    giro.className = 'vs-aguarde-giro';
    aguardeTexto = document.createElement('span');
    caixa.appendChild(giro);
    caixa.appendChild(aguardeTexto);
    aguardeElemento.appendChild(caixa);
    document.body.appendChild(aguardeElemento);
    return aguardeElemento;
  }

  function escondeAguarde() {
    if (aguardeTimer) {
      window.clearTimeout(aguardeTimer);
      aguardeTimer = null;
    }
    if (aguardeElemento) {
      aguardeElemento.classList.remove('vs-visivel');
    }
  }

  window.Aguarde = function (mostrar, mensagem) {
    if (String(mostrar) !== 'true') {
      escondeAguarde();
      return;
    }
    if (!document.body) {
      return;
    }
    var elemento = criaAguarde();
    aguardeTexto.textContent = texto(mensagem) || 'Processando';
    elemento.classList.add('vs-visivel');
    if (aguardeTimer) {
      window.clearTimeout(aguardeTimer);
    }
    aguardeTimer = window.setTimeout(escondeAguarde, AGUARDE_LIMITE_MS);
  };

  window.addEventListener('pageshow', escondeAguarde);

  /* ---------- side menu ---------- */

  var LARGURA_GAVETA = 992;

  function menuEmGaveta() {
    return window.innerWidth < LARGURA_GAVETA;
  }

  function fechaMenuLateral() {
    if (document.body) {
      document.body.classList.remove('vs-menu-aberto');
    }
  }

  function alternaMenuLateral() {
    var corpo = document.body;
    if (menuEmGaveta()) {
      corpo.classList.toggle('vs-menu-aberto');
      return;
    }
    var recolhido = corpo.classList.toggle('vs-menu-recolhido');
    try {
      window.localStorage.setItem('vs-menu-recolhido', recolhido ? '1' : '0');
    } catch (e) {
      /* private mode: the choice lasts for this page only */
    }
  }

  function mostraMenuLateral() {
    var corpo = document.body;
    if (menuEmGaveta()) {
      corpo.classList.add('vs-menu-aberto');
    } else if (corpo.classList.contains('vs-menu-recolhido')) {
      alternaMenuLateral();
    }
  }

  function preparaMenuLateral() {
    var corpo = document.body;
    try {
      if (window.localStorage.getItem('vs-menu-recolhido') === '1') {
        corpo.classList.add('vs-menu-recolhido');
      }
    } catch (e) {
      /* no storage: keep the menu open */
    }
    document.addEventListener('click', function (evento) {
      var alvo = evento.target;
      if (!alvo || !alvo.closest) {
        return;
      }
      if (alvo.closest('.vs-botao-menu')) {
        evento.preventDefault();
        alternaMenuLateral();
      } else if (alvo.closest('.vs-abre-menu')) {
        evento.preventDefault();
        mostraMenuLateral();
      } else if (alvo.closest('.vs-fundo-menu')) {
        fechaMenuLateral();
      }
    });
    document.addEventListener('keydown', function (evento) {
      if (evento.key === 'Escape') {
        fechaMenuLateral();
      }
    });
    marcaEntradaAtiva();
  }

  // Marks the side-menu entry of the page on show (a page template names itself with
  // an element carrying data-vs-pagina) and opens the groups that hold it.
  function marcaEntradaAtiva() {
    var marca = document.querySelector('[data-vs-pagina]');
    var pagina = marca ? marca.getAttribute('data-vs-pagina') : '';
    if (!pagina) {
      return;
    }
    var links = document.querySelectorAll('.sidebar a[href^="javascript"]');
    for (var i = 0; i < links.length; i++) {
      var alvo = links[i].getAttribute('href').replace(/\s+/g, '');
      if (alvo.indexOf("AbreMenu('" + pagina + "')") < 0) {
        continue;
      }
      var item = links[i].parentNode;
      item.classList.add('vs-ativo');
      var grupo = item.parentNode ? item.parentNode.closest('.collapse') : null;
      while (grupo) {
        grupo.classList.add('show');
        var gatilho = document.querySelector('.sidebar a[href="#' + grupo.id + '"]');
        if (gatilho) {
          gatilho.setAttribute('aria-expanded', 'true');
        }
        grupo = grupo.parentNode ? grupo.parentNode.closest('.collapse') : null;
      }
      break;
    }
  }

  /* ---------- libraries ---------- */

  // The plug-in writes the texts into its template with String.replace, one placeholder
  // after the other: besides the HTML characters, "{" and "}" (a later placeholder) and
  // "$" (a replacement pattern such as "$'") must not reach it as themselves.
  var ENTIDADES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;',
                    '{': '&#123;', '}': '&#125;', '$': '&#36;' };

  function htmlDoTexto(valor) {
    return texto(valor).replace(/[&<>"'{}$]/g, function (c) { return ENTIDADES[c]; });
  }

  function comoTexto(conteudo) {
    var copia = $.extend({}, typeof conteudo === 'object' && conteudo !== null ? conteudo : { message: conteudo });
    copia.title = htmlDoTexto(copia.title);
    copia.message = htmlDoTexto(copia.message);
    return copia;
  }

  // The pages ask for their notifications at the top right, where one would cover the
  // first fields of an editor or a dialog (on a phone, across the whole width): they show
  // at the bottom instead, and move from there when they would cover what the user must
  // press or read (see afastaAviso).
  var NO_RODAPE = {
    placement: { from: 'bottom' },
    animate: { enter: 'animated fadeInUp', exit: 'animated fadeOutDown' }
  };
  var MARGEM_AVISO = 10;

  function visivel(elemento) {
    return elemento.getClientRects().length > 0;
  }

  function retangulos(elementos, aviso) {
    return elementos.filter(function (elemento) {
      return elemento !== aviso && visivel(elemento);
    }).map(function (elemento) {
      return elemento.getBoundingClientRect();
    });
  }

  // What a notice must leave clear: an open dialog's buttons (the pointer rests on the one
  // just pressed), the field the user is sent to (it has the focus, or its group is marked
  // with an error) and the other notices on the screen.
  function areasProtegidas(aviso) {
    var elementos = Array.prototype.slice.call(document.querySelectorAll(
      '.modal.show .modal-footer .btn, .has-error, [data-notify="container"]'));
    var ativo = document.activeElement;
    if (ativo && ativo.matches('input, select, textarea')) {
      elementos.push(ativo);
    }
    return retangulos(elementos, aviso);
  }

  // Every field and button of the open dialog, or else of the page's content: better left
  // clear too where there is room.
  function controles(aviso) {
    var dialogo = document.querySelector('.modal.show');
    var escopo = dialogo || document.querySelector('.main-panel') || document.body;
    return retangulos(Array.prototype.slice.call(
      escopo.querySelectorAll('input:not([type=hidden]), select, textarea, button, .btn')), aviso);
  }

  // The first of `lugares` (tops) where the notice covers none of `areas`.
  function lugarLivre(lugares, areas, altura, esquerda, largura, tela) {
    return lugares.filter(function (topo) {
      return topo >= 0 && topo + altura <= tela && !areas.some(function (area) {
        return cobre(topo, altura, esquerda, largura, area);
      });
    })[0];
  }

  function cobre(topo, altura, esquerda, largura, area) {
    return topo < area.bottom && area.top < topo + altura && esquerda < area.right && area.left < esquerda + largura;
  }

  // Puts the notice where it covers no field or button, or else nothing protected: where it
  // is, or else at the top, or just above or below one of them, the place nearest the bottom
  // first. The notice keeps its place when there is none.
  function afastaAviso(aviso) {
    if (!document.contains(aviso)) {
      return;
    }
    var areas = areasProtegidas(aviso);
    var todas = areas.concat(controles(aviso));
    var tela = document.documentElement.clientHeight;
    var caixa = aviso.getBoundingClientRect();  // its entrance slides it up and down only
    var altura = aviso.offsetHeight;
    var largura = caixa.width;
    var esquerda = caixa.left;
    var atual = aviso.style.top && aviso.style.top !== 'auto' ? parseFloat(aviso.style.top)
      : tela - parseFloat(aviso.style.bottom) - altura;
    var lugares = [MARGEM_AVISO];
    todas.forEach(function (area) {
      lugares.push(area.bottom + MARGEM_AVISO, area.top - MARGEM_AVISO - altura);
    });
    lugares.sort(function (a, b) { return b - a; });
    lugares.unshift(atual);
    var livre = lugarLivre(lugares, todas, altura, esquerda, largura, tela);
    if (livre === undefined) {
      livre = lugarLivre(lugares, areas, altura, esquerda, largura, tela);
    }
    if (livre === undefined || livre === atual) {
      return;
    }
    // Out of the plug-in's stack, which would put it back (and the next ones over it).
    aviso.setAttribute('data-notify-position', 'vs-afastado');
    aviso.style.bottom = 'auto';
    aviso.style.top = livre + 'px';
  }

  // The notice is placed at once, again once the answer that brought it has set the focus,
  // and the notices on the screen again when a dialog ends opening (its buttons slide into
  // place) or the page or a dialog scrolls or resizes (at most once a frame).
  function colocaAviso(aviso) {
    afastaAviso(aviso);
    window.setTimeout(function () { afastaAviso(aviso); }, 0);
  }

  var avisosAgendados = false;

  function recolocaAvisos() {
    if (avisosAgendados) {
      return;
    }
    avisosAgendados = true;
    window.requestAnimationFrame(function () {
      avisosAgendados = false;
      Array.prototype.forEach.call(document.querySelectorAll('[data-notify="container"]'), afastaAviso);
    });
  }

  function preparaBibliotecas() {
    if (!$) {
      return;
    }

    // Every notification or dialog is an answer from the server: the overlay gives way.
    // A notification's title and message are texts (a "<" or "&" in them is shown as
    // typed): the plug-in pastes them into its mark-up, so they go in as HTML of
    // themselves.
    if ($.notify) {
      var notifica = $.notify;
      $.notify = function (conteudo, opcoes) {
        escondeAguarde();
        var aviso = notifica.call(this, comoTexto(conteudo), $.extend(true, {}, opcoes, NO_RODAPE));
        if (aviso && aviso.$ele) {
          colocaAviso(aviso.$ele[0]);
        }
        return aviso;
      };
      $(document).on('shown.bs.modal', recolocaAvisos);
      document.addEventListener('scroll', recolocaAvisos, true);
      window.addEventListener('resize', recolocaAvisos);
      if ($.notifyDefaults) {
        $.notifyDefaults($.extend(true, {
          z_index: 2050,
          offset: { x: 16, y: 16 },
          spacing: 10,
          mouse_over: 'pause',
          template:
            '<div data-notify="container" class="alert alert-{0} vs-notificacao" role="alert">' +
            '<button type="button" aria-hidden="true" class="close" data-notify="dismiss">&times;</button>' +
            '<span data-notify="icon"></span>' +
            '<div><span data-notify="title">{1}</span>' +
            '<span data-notify="message">{2}</span></div>' +
            '<a href="{3}" target="{4}" data-notify="url"></a>' +
            '</div>'
        }, NO_RODAPE));
      }
    }

    if (typeof window.swal === 'function') {
      var dialogo = window.swal;
      var comAguarde = function () {
        escondeAguarde();
        return dialogo.apply(this, arguments);
      };
      for (var nome in dialogo) {
        if (Object.prototype.hasOwnProperty.call(dialogo, nome)) {
          comAguarde[nome] = dialogo[nome];
        }
      }
      window.swal = window.sweetAlert = comAguarde;
    }

    $(document).on('show.bs.modal', escondeAguarde);
    preparaFocoDosDialogos();

    // The answer of an event has been applied; one that opens another page keeps the
    // overlay until that page replaces this one.
    $(document).ajaxComplete(function (evento, xhr) {
      var resposta = xhr && xhr.responseJSON;
      if (resposta && (resposta.redirect || resposta.reload)) {
        return;
      }
      escondeAguarde();
    });

    if ($.fn.dataTable) {
      $.extend(true, $.fn.dataTable.defaults, {
        processing: true,
        autoWidth: false,
        pageLength: 10,
        lengthMenu: [10, 25, 50, 100],
        language: {
          decimal: ',',
          thousands: '.',
          emptyTable: 'Nenhum registro encontrado',
          info: 'Mostrando de _START_ até _END_ de _TOTAL_ registros',
          infoEmpty: 'Mostrando 0 até 0 de 0 registros',
          infoFiltered: '(filtrado de _MAX_ registros)',
          lengthMenu: 'Exibir _MENU_ registros',
          loadingRecords: 'Carregando...',
          processing: 'Processando...',
          search: 'Pesquisar:',
          zeroRecords: 'Nenhum registro encontrado',
          paginate: { first: 'Primeiro', last: 'Último', next: 'Próximo', previous: 'Anterior' },
          aria: {
            sortAscending: ': ordenar de forma crescente',
            sortDescending: ': ordenar de forma decrescente'
          }
        }
      });
    }

    if (window.Chart && window.Chart.defaults && window.Chart.defaults.global) {
      var padrao = window.Chart.defaults.global;
      padrao.defaultFontFamily = window.getComputedStyle(document.documentElement).fontFamily;
      padrao.defaultFontColor = '#8d9498';
    }
  }

  /* ---------- focus of a dialog ---------- */

  // Bootstrap gives the focus to a modal itself once its fade ends. A field of the modal
  // that already has it (the one the server named takes it as soon as it shows, and the
  // user may be typing into it) keeps it: taking it away would lose keys and set off the
  // field's change event. The focus guard of an open modal is untouched.
  function preparaFocoDosDialogos() {
    $(document).on('show.bs.modal', function (evento) {
      var modal = evento.target;
      modal.focus = function () {
        var ativo = document.activeElement;
        if (ativo !== modal && modal.contains(ativo)) {
          return;
        }
        HTMLElement.prototype.focus.apply(modal, arguments);
      };
    });
    $(document).on('shown.bs.modal hidden.bs.modal', function (evento) {
      delete evento.target.focus;
    });
  }

  function preparaDicas() {
    if ($ && $.fn.tooltip) {
      $(document.body).tooltip({ selector: '[data-toggle="tooltip"]', trigger: 'hover', container: 'body' });
      $(document).on('click', '[data-toggle="tooltip"]', function () {
        $(this).tooltip('hide');
      });
    }
  }

  /* ---------- document numbers ---------- */

  // An edit of a CPF or a CNPJ takes one typed, pasted or dropped as the lists show it
  // ("17.674.936/0001-09") as its digits: the dots, slash, hyphen and blanks are dropped
  // before the text goes in, so the edit's length limit counts digits only (the browser
  // would cut the pasted text at the limit first, and the last digits with it).
  var SEPARADORES_DOCUMENTO = /[.\/\-\s]/g;
  var INSERCOES = ['insertText', 'insertFromPaste', 'insertFromDrop', 'insertReplacementText'];

  // Has trata(campo, evento, texto) see every text typed, pasted or dropped into the
  // edit `id` before it goes in; the edit, or null when the page has none.
  function aoInserir(id, trata) {
    var campo = document.getElementById(id);
    if (!campo) {
      return null;
    }
    campo.addEventListener('beforeinput', function (evento) {
      if (INSERCOES.indexOf(evento.inputType) < 0) {
        return;
      }
      var texto = evento.data;
      if (texto === null || texto === undefined) {
        texto = evento.dataTransfer ? evento.dataTransfer.getData('text/plain') : '';
      }
      trata(campo, evento, texto);
    });
    return campo;
  }

  window.VsCampoDocumento = function (id) {
    aoInserir(id, function (campo, evento, texto) {
      var digitos = texto.replace(SEPARADORES_DOCUMENTO, '');
      if (digitos === texto) {
        return;
      }
      evento.preventDefault();
      if (digitos !== '') {
        // As typed: the edit's own events (input, change) follow, and undo takes it back.
        document.execCommand('insertText', false, digitos);
      }
    });
  };

  // An edit of a telephone number takes only the digits of what is typed, pasted or
  // dropped ("(31)3536-8615" as the subscriber list shows it, "+55 (31) 93536-8615",
  // hyphens of any kind), without a leading country code 55 when that makes the number
  // longer than the edit. The edit's length limit never cuts a pasted number: one still
  // too long goes in whole, and the save refuses it with its message (a key typed past
  // the limit is refused as usual). Typing into the edit takes its group's error mark away.
  var CODIGO_DO_PAIS = '55';

  window.VsCampoTelefone = function (id) {
    var campo = aoInserir(id, function (edit, evento, texto) {
      var digitos = texto.replace(/[^0-9]/g, '');
      var numero = edit.value.slice(0, edit.selectionStart) + digitos + edit.value.slice(edit.selectionEnd);
      var limite = edit.maxLength > 0 ? edit.maxLength : numero.length;
      if (digitos === texto && (evento.inputType === 'insertText' || numero.length <= limite)) {
        return;
      }
      evento.preventDefault();
      if (digitos === '') {
        return;
      }
      if (numero.length > limite && numero.indexOf(CODIGO_DO_PAIS) === 0) {
        edit.select();
        digitos = numero.slice(CODIGO_DO_PAIS.length);
      }
      // As typed (input, change and undo follow), past the limit if need be.
      var maximo = edit.getAttribute('maxlength');
      edit.removeAttribute('maxlength');
      document.execCommand('insertText', false, digitos);
      if (maximo !== null) {
        edit.setAttribute('maxlength', maximo);
      }
    });
    if (campo) {
      campo.addEventListener('input', function () {
        var grupo = campo.closest('.form-group');
        if (grupo) {
          grupo.classList.remove('has-error');
        }
      });
    }
  };

  /* ---------- lists shown as cards ---------- */

  // On a narrow screen vendrasol.css shows each row of a list as a card, each cell
  // named after its column: the cells get the texts of the table's head in data-label,
  // also the rows that a list draws or the server sends later.
  function rotulaTabela(tabela) {
    var cabeca = tabela.tHead && tabela.tHead.rows[0];
    if (!cabeca) {
      return;
    }
    var titulos = Array.prototype.map.call(cabeca.cells, function (celula) {
      return celula.textContent.trim();
    });
    Array.prototype.forEach.call(tabela.querySelectorAll(':scope > tbody > tr'), function (linha) {
      Array.prototype.forEach.call(linha.cells, function (celula, i) {
        if (titulos[i] && celula.getAttribute('data-label') !== titulos[i]) {
          celula.setAttribute('data-label', titulos[i]);
        }
      });
    });
  }

  function rotulaCelulas() {
    Array.prototype.forEach.call(document.querySelectorAll('table.table'), rotulaTabela);
  }

  function preparaCartoes() {
    rotulaCelulas();
    if (window.MutationObserver) {
      new MutationObserver(rotulaCelulas).observe(document.body, { childList: true, subtree: true });
    }
  }

  function inicia() {
    preparaDicas();
    preparaCartoes();
    if (document.querySelector('.sidebar')) {
      preparaMenuLateral();
    }
  }

  // The defaults are set at once, before any start-up script of the page can call the
  // libraries; what needs the whole page waits for it.
  preparaBibliotecas();

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', inicia);
  } else {
    inicia();
  }
})(window, document);
